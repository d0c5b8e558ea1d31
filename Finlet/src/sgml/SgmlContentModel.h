#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CSgmlTagTable;
struct CSgmlTag;

namespace finlet {

// Which aggregates each aggregate of a tag table may hold, for reading
// aggregates whose end tags were left out: a start tag the open aggregate
// cannot hold closes it, as SGML reads an omitted end tag. An aggregate
// without a rule may hold anything; elements are left where they stand.
class SgmlContentModel {
 public:
  struct Rule {
    const char* aggregate;
    // Names separated by blanks; names the table does not know are passed over.
    const char* children;
  };
  // The children of one aggregate, one bit a row of the table; null for
  // an aggregate that may hold anything.
  using Children = const std::uint64_t*;

  SgmlContentModel(const CSgmlTagTable& table, const Rule* rules, std::size_t count);

  Children ChildrenOf(const CSgmlTag* aggregate) const;
  // Whether an aggregate with those children may hold the row's tag.
  bool Holds(Children children, const CSgmlTag* row) const;

 private:
  std::size_t RowOf(const CSgmlTag* row) const;

  const CSgmlTag* rows_;
  std::size_t rowCount_;
  std::size_t words_;
  // Each row's first word in bits_, or -1 for a row without a rule.
  std::vector<int> firstWord_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace finlet
