/*
 * Searches the stack of open tags from the innermost outward, so that an end tag or a misplaced
 * start tag finds the entry to close back to.
 */
#include "sgml/SgmlOpenTags.h"

#include <utility>

#include "sgml/CSgmlTagTable.h"

namespace finlet {

SgmlOpenTags::SgmlOpenTags(const SgmlContentModel* model, std::size_t capacity) : model_(model) {
  // Room for the deepest aggregates at once, taken once.
  open_.reserve(capacity);
}

void SgmlOpenTags::OpenUnknown(std::string name, CSgmlNode* lastBefore) {
  open_.push_back({std::move(name), lastBefore, true, nullptr});
}

std::size_t SgmlOpenTags::Named(std::string_view name) const {
  // Counting one above the index lets the unsigned loop end at zero; an empty stack gives kNone.
  for (std::size_t i = open_.size(); i > 0; --i) {
    if (CSgmlTagTable::IsSameName(name.data(), name.size(), open_[i - 1].name.c_str())) return i - 1;
  }
  return kNone;
}

std::size_t SgmlOpenTags::HolderAround(std::size_t at, const CSgmlTag* row) const {
  // Starts below open_[at], which is itself no candidate; at 0 yields kNone.
  for (std::size_t i = at; i > 0; --i) {
    const OpenTag& open = open_[i - 1];
    // An unknown tag's null children would mean it holds anything, so it is ruled out first.
    if (!open.unknown && Holds(i - 1, row)) return i - 1;
  }
  return kNone;
}

}  // namespace finlet
