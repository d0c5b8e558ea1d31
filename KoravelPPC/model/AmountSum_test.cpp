/*
 * Checks that AmountSum keeps the exact total of 64-bit amounts even outside their range, and that
 * Saturated clips it when it is read. The rows of the first table are added up twice, from plain
 * amounts and from AmountSum operands, so both forms of Add must agree. The second test compares
 * sums at the boundaries and one step past them.
 */
#include "AmountSum.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "Amounts.h"

namespace {

constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kBottom = std::numeric_limits<std::int64_t>::min();

// Rows that leave the range and come back tell an exact sum from one clipped at every step: for
// kTop, 1, -1 clipping each addition would end at kTop - 1.
TEST(AmountSum, ExactUntilReadThenHeldAtTheEnds) {
  const struct {
    std::initializer_list<std::int64_t> amounts;
    std::int64_t sum;
  } cases[] = {
      {{}, 0},
      {{-5, 3}, -2},
      {{kTop, 1}, kTop},
      {{kTop, 1, -1}, kTop},
      {{kTop, kTop, -kTop}, kTop},
      {{kBottom, -1}, kBottom},
      {{kBottom, kBottom, kTop, kTop}, -2},
      {{kBottom, kTop}, -1},
      {{kTop, kTop, kTop, kBottom, kBottom, kBottom}, -3},
  };
  for (const auto& c : cases) {
    AmountSum one;
    for (std::int64_t amount : c.amounts) one.Add(amount);
    EXPECT_EQ(one.Saturated(), c.sum);
    // The same added in sums of one each.
    AmountSum ofSums;
    for (std::int64_t amount : c.amounts) ofSums.Add(AmountSum(amount));
    EXPECT_EQ(ofSums.Saturated(), c.sum);
  }
}


// Where a sum stops being what a balance shows or a file holds: the ends
// of the 64-bit range and the largest amount, each side of them.
TEST(AmountSum, TheRangeAndTheLargestAmountHoldAtTheirBoundaries) {
  // Fitting 64 bits and being an allowed amount are separate questions: kMaxAmount + 1 fits but is
  // out of range.
  const struct {
    AmountSum sum;
    bool fits;
    bool inRange;
    std::int64_t shown;
  } cases[] = {
      {AmountSum(kTop), true, false, kTop},
      {AmountSum(kTop) + AmountSum(1), false, false, kTop},
      {AmountSum(kBottom), true, false, kBottom},
      {AmountSum(kBottom) - AmountSum(1), false, false, kBottom},
      {-AmountSum(kBottom), false, false, kTop},
      {AmountSum(kMaxAmount), true, true, kMaxAmount},
      {AmountSum(kMaxAmount) + AmountSum(1), true, false, kMaxAmount + 1},
      {-AmountSum(kMaxAmount), true, true, -kMaxAmount},
      {AmountSum(kMaxAmount).Times(12) - AmountSum(kMaxAmount).Times(11), true, true, kMaxAmount},
      {AmountSum(kTop).Times(12), false, false, kTop},
      {AmountSum(kBottom).Times(3), false, false, kBottom},
      {AmountSum(-1), true, true, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.sum.FitsInt64(), c.fits) << c.shown;
    EXPECT_EQ(c.sum.IsAmountInRange(), c.inRange) << c.shown;
    EXPECT_EQ(c.sum.Saturated(), c.shown);
  }
  // Saturated gives the same number for both operands here, so the order has to be tested on the
  // sums themselves.
  EXPECT_LT(AmountSum(kBottom) - AmountSum(1), AmountSum(kBottom));
  EXPECT_GT(AmountSum(kTop) + AmountSum(1), AmountSum(kTop));
  EXPECT_EQ(AmountSum(kTop) + AmountSum(kTop) - AmountSum(kTop), AmountSum(kTop));
}

}  // namespace
