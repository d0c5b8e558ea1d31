#include "AmountSum.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

namespace {

constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kBottom = std::numeric_limits<std::int64_t>::min();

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

}  // namespace
