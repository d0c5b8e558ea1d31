/*
 * Compiles textual content rules into bit sets, one bit for each table row, so that Holds is a
 * single bit test. The constructor resolves each rule's aggregate, gives it a block of words on
 * first use and sets a bit for each child found. The model keeps the table's row pointer, so the
 * rows must outlive it.
 */
#include "sgml/SgmlContentModel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "sgml/CSgmlTagTable.h"

namespace finlet {
namespace {

// Calls `take` with each of the names, separated by blanks, in `names`.
template <typename Take>
void ForEachName(const char* names, Take take) {
  for (const char* name = names + std::strspn(names, " "); *name != '\0';) {
    const std::size_t length = std::strcspn(name, " ");
    take(std::string_view(name, length));
    name += length;
    name += std::strspn(name, " ");
  }
}

bool IsListed(std::string_view name, const char* names) {
  bool listed = false;
  ForEachName(names, [&](std::string_view listedName) { listed = listed || listedName == name; });
  return listed;
}

}  // namespace

SgmlContentModel::SgmlContentModel(const CSgmlTagTable& table, const Rule* rules, std::size_t count,
                                   const char* notRead)
    : rows_(table.GetTags()), rowCount_(static_cast<std::size_t>(table.GetTagCount())) {
  // Rounded up: 65 rows take 2 words.
  words_ = (rowCount_ + 63) / 64;
  firstWord_.assign(rowCount_, -1);
  const auto mistake = [&](std::string_view name) {
    if (!IsListed(name, notRead)) mistakes_.emplace_back(name);
  };
  for (std::size_t i = 0; i < count; ++i) {
    const CSgmlTag* aggregate = table.Find(rules[i].aggregate, std::strlen(rules[i].aggregate));
    if (aggregate == nullptr || aggregate->kind != CSgmlTagTable::kAggregate) {
      // Recorded even if notRead lists it, since notRead excuses children only.
      mistakes_.emplace_back(rules[i].aggregate);
      continue;
    }
    int& first = firstWord_[RowOf(aggregate)];
    // A later rule for the same aggregate reuses the block, which merges their children.
    if (first < 0) {
      // An index, not a pointer, because growing bits_ may move it.
      first = static_cast<int>(bits_.size());
      bits_.resize(bits_.size() + words_, 0);
    }
    ForEachName(rules[i].children, [&](std::string_view name) {
      const CSgmlTag* child = table.Find(name.data(), name.size());
      if (child == nullptr) return mistake(name);
      const std::size_t row = RowOf(child);
      // Row 70, for example, is bit 6 of the block's second word.
      bits_[static_cast<std::size_t>(first) + row / 64] |= std::uint64_t{1} << (row % 64);
    });
  }
#ifdef FINLET_CHECKS
  if (!mistakes_.empty()) {
    std::fprintf(stderr, "content model: %s is no name of the tag table\n", mistakes_.front().c_str());
    std::abort();
  }
#endif
}

}  // namespace finlet
