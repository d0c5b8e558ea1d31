#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sgml/CSgmlTagTable.h"

namespace finlet {

// Which elements and aggregates each aggregate of a tag table may hold, for
// reading aggregates whose end tags were left out: a start tag the open
// aggregate cannot hold closes it, as SGML reads an omitted end tag. An
// aggregate without a rule may hold anything.
class SgmlContentModel {
 public:
  struct Rule {
    const char* aggregate;
    // Names separated by blanks. A second rule of the same aggregate adds
    // its names to the first's.
    const char* children;
  };
  // The children of one aggregate, one bit a row of the table; null for
  // an aggregate that may hold anything.
  using Children = const std::uint64_t*;

  // `notRead`: names separated by blanks that the rules may hold though the
  // table lacks them. Any other name the table lacks is a mistake in the
  // rules: kept in Mistakes(), and fatal in a build with FINLET_CHECKS.
  SgmlContentModel(const CSgmlTagTable& table, const Rule* rules, std::size_t count, const char* notRead = "");

  // The names of the rules that neither the table nor `notRead` has.
  const std::vector<std::string>& Mistakes() const { return mistakes_; }

  Children ChildrenOf(const CSgmlTag* aggregate) const {
    if (aggregate == nullptr || aggregate < rows_ || RowOf(aggregate) >= rowCount_) return nullptr;
    const int first = firstWord_[RowOf(aggregate)];
    return first < 0 ? nullptr : bits_.data() + first;
  }
  // Whether an aggregate with those children may hold the row's tag.
  bool Holds(Children children, const CSgmlTag* row) const {
    if (children == nullptr) return true;
    const std::size_t index = RowOf(row);
    return (children[index / 64] >> (index % 64) & 1) != 0;
  }

 private:
  std::size_t RowOf(const CSgmlTag* row) const { return static_cast<std::size_t>(row - rows_); }

  const CSgmlTag* rows_;
  std::size_t rowCount_;
  std::size_t words_;
  // Each row's first word in bits_, or -1 for a row without a rule.
  std::vector<int> firstWord_;
  std::vector<std::uint64_t> bits_;
  std::vector<std::string> mistakes_;
};

}  // namespace finlet
