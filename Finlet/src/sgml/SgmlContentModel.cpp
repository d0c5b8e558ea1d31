#include "sgml/SgmlContentModel.h"

#include <cstring>

#include "sgml/CSgmlTagTable.h"

namespace finlet {

SgmlContentModel::SgmlContentModel(const CSgmlTagTable& table, const Rule* rules, std::size_t count)
    : rows_(table.GetTags()), rowCount_(static_cast<std::size_t>(table.GetTagCount())) {
  words_ = (rowCount_ + 63) / 64;
  firstWord_.assign(rowCount_, -1);
  for (std::size_t i = 0; i < count; ++i) {
    const CSgmlTag* aggregate = table.Find(rules[i].aggregate, std::strlen(rules[i].aggregate));
    if (aggregate == nullptr) continue;
    const int first = static_cast<int>(bits_.size());
    firstWord_[RowOf(aggregate)] = first;
    bits_.resize(bits_.size() + words_, 0);
    for (const char* name = rules[i].children; *name != '\0';) {
      const std::size_t length = std::strcspn(name, " ");
      if (const CSgmlTag* child = table.Find(name, length)) {
        const std::size_t row = RowOf(child);
        bits_[static_cast<std::size_t>(first) + row / 64] |= std::uint64_t{1} << (row % 64);
      }
      name += length;
      name += std::strspn(name, " ");
    }
  }
}

}  // namespace finlet
