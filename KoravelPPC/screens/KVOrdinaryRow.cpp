/*
 * Counts rows by text length and remembers the first row of each, in two vectors that grow
 * together.
 */
#include "screens/KVOrdinaryRow.h"

#include "screens/KVColumnFit.h"

void KVOrdinaryRow::Add(int row, std::size_t length) {
  if (length >= countOfLength_.size()) {
    countOfLength_.resize(length + 1, 0);
    firstRowOfLength_.resize(length + 1, -1);
  }
  // Only the first row of a length sees a count of 0.
  if (countOfLength_[length]++ == 0) firstRowOfLength_[length] = row;
}

int KVOrdinaryRow::Row() const {
  const int length = KVColumnFit::OrdinaryOfCounts(countOfLength_);
  return length < 0 ? -1 : firstRowOfLength_[static_cast<std::size_t>(length)];
}
