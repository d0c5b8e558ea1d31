// The row of a long column's ordinary text, found in one pass by the
// texts' lengths before any text is made or measured: the rows of one
// length are counted, and the ordinary length (KVColumnFit::OrdinaryOfCounts)
// names its first row.
#pragma once

#include <cstddef>
#include <vector>

class KVOrdinaryRow {
 public:
  void Add(int row, std::size_t length);
  // The first row of the ordinary length; -1 without rows.
  int Row() const;

 private:
  std::vector<int> countOfLength_;
  std::vector<int> firstRowOfLength_;
};
