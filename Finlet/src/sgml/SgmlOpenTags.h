#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sgml/SgmlContentModel.h"

class CSgmlNode;
struct CSgmlTag;

namespace finlet {

// The tags a parse has open, innermost last: the aggregates being read and,
// among them, the unknown tags whose end tags may yet come. One stack holds
// both, since an end tag closes the innermost open tag of its name, of
// either kind, with everything opened inside it.
class SgmlOpenTags {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // `model` tells what each aggregate may hold; null when anything may.
  SgmlOpenTags(const SgmlContentModel* model, std::size_t capacity);

  std::size_t Count() const { return open_.size(); }
  void OpenAggregate(const char* name, const CSgmlTag* row) {
    open_.push_back({name, nullptr, false, model_ != nullptr ? model_->ChildrenOf(row) : nullptr});
  }
  // `lastBefore`: the last child, before it, of the aggregate it stands in.
  void OpenUnknown(std::string name, CSgmlNode* lastBefore);
  // Closes open_[at] and everything opened inside it.
  void CloseFrom(std::size_t at) {
    CheckIndex(at, open_.size() + 1);
    open_.resize(at);
  }

  CSgmlNode* LastBefore(std::size_t at) const {
    CheckIndex(at, open_.size());
    return open_[at].lastBefore;
  }
  // Whether an unknown tag is open, so that what was read after it may yet
  // be dropped with it.
  bool HasUnknown() const {
    for (const OpenTag& tag : open_) {
      if (tag.unknown) return true;
    }
    return false;
  }
  // The innermost open tag of that name; kNone when none is.
  std::size_t Named(std::string_view name) const;
  // Whether the open aggregate open_[at] may hold the row's tag.
  bool Holds(std::size_t at, const CSgmlTag* row) const {
    CheckIndex(at, open_.size());
    return model_ == nullptr || model_->Holds(open_[at].children, row);
  }
  // The innermost aggregate around open_[at] that may hold the row's tag;
  // kNone when none may.
  std::size_t HolderAround(std::size_t at, const CSgmlTag* row) const;

 private:
  // An index past the open tags is a fault of the parser: fatal in a build
  // with FINLET_CHECKS.
  static void CheckIndex([[maybe_unused]] std::size_t at, [[maybe_unused]] std::size_t bound) {
#ifdef FINLET_CHECKS
    if (at >= bound) std::abort();
#endif
  }

  struct OpenTag {
    std::string name;
    // For an unknown tag, the last child before it of the aggregate it
    // stands in.
    CSgmlNode* lastBefore;
    bool unknown;
    // What an aggregate may hold; null for anything.
    SgmlContentModel::Children children;
  };

  const SgmlContentModel* model_;
  std::vector<OpenTag> open_;
};

}  // namespace finlet
