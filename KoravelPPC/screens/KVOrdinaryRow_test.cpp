/*
 * Feeds lists of text lengths to KVOrdinaryRow, each index serving as the row number, and checks
 * which row it names.
 */
#include "screens/KVOrdinaryRow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(OrdinaryRow, TheFirstRowOfTheOrdinaryLength) {
  const struct {
    const char* what;
    std::vector<std::size_t> lengths;
    int row;
  } cases[] = {
      {"no rows", {}, -1},
      {"one row", {7}, 0},
      {"one long among ten: the first of the longest of the rest", {4, 5, 4, 30, 5, 4, 4, 5, 4, 4}, 1},
      {"a length at most a quarter over the rest's is ordinary too", {8, 8, 8, 8, 8, 8, 8, 8, 8, 10}, 9},
      {"the first row of that length, not the list's first", {3, 12, 12, 12}, 1},
  };
  for (const auto& c : cases) {
    KVOrdinaryRow ordinary;
    // In the third case 30 stands alone and is passed over; the longest length left is 5, first
    // seen at row 1.
    for (std::size_t row = 0; row < c.lengths.size(); ++row) ordinary.Add(static_cast<int>(row), c.lengths[row]);
    EXPECT_EQ(c.row, ordinary.Row()) << c.what;
  }
}

}  // namespace
