#include "ExactRate.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Leaves digits on the stack below the caller, where the next call's
// locals will lie.
__attribute__((noinline)) void LeaveDigitsOnTheStack() {
  volatile char digits[4096];
  for (volatile char& digit : digits) digit = '7';
}

// The rate's exponent is read from its text alone, whatever lies after it:
// digits there would scale the rate by a power of ten.
TEST(ExactRate, TheExponentIsReadFromTheRateAloneWhateverFollowsIt) {
  const struct {
    double rate;
    std::int64_t amount;
    std::int64_t converted;
  } cases[] = {
      {1.25, 9007199254740993, 11258999068426241},
      {1.25, 1000, 1250},
      {0.5, 5, 3},
      {1e-3, 1000000, 1000},
      {1234.5, 2, 2469},
  };
  for (const auto& c : cases) {
    LeaveDigitsOnTheStack();
    EXPECT_EQ(ExactRate(c.rate).Apply(c.amount), c.converted) << c.amount << " at " << c.rate;
  }
}

}  // namespace
