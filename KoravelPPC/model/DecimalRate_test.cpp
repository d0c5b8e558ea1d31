/*
 * Checks the rate as text, as a parsed value and as a multiplier. Most conversions go through
 * Convert, which also fails the test when Apply refuses; refusals are tested by calling Apply
 * directly.
 */
#include "DecimalRate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Amounts.h"

namespace {

std::int64_t Convert(std::int64_t amount, const char* rate) {
  // An unlikely start value, so a result that was never written does not pass for a real one.
  std::int64_t result = -999;
  EXPECT_TRUE(DecimalRate::Parse(rate).Apply(amount, &result)) << amount << " at " << rate;
  return result;
}

TEST(DecimalRate, FormatsSixDecimalsWithAPoint) {
  EXPECT_EQ("1.350000", DecimalRate::Format(1.35));
  // 0.7407407... is rounded up in the sixth decimal, unlike products, which are cut.
  EXPECT_EQ("0.740741", DecimalRate::Format(1 / 1.35));
  EXPECT_EQ("1.000000", DecimalRate::Format(1.0));
  EXPECT_EQ("0.000000", DecimalRate::Format(0.0));
  EXPECT_EQ("100000000000000000000.000000", DecimalRate::Format(1e20));
  EXPECT_EQ("0.000000", DecimalRate::Format(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ("0.000000", DecimalRate::Format(std::numeric_limits<double>::infinity()));
  EXPECT_EQ("0.740740741", DecimalRate::Format(1 / 1.35, 9));
  EXPECT_EQ("0.000000000", DecimalRate::Format(std::numeric_limits<double>::quiet_NaN(), 9));
}

TEST(DecimalRate, MultipliesExactlyAndTruncatesTowardZero) {
  // Several rows would go wrong in floating point: 0.29 * 100 as a double is just under 29 and
  // would be cut to 28. The last row takes the lowest 64-bit value, which has no positive
  // counterpart in its type; its magnitude 9223372036854775808 loses 18 digits and leaves 9.
  struct Case {
    std::int64_t amount;
    const char* rate;
    std::int64_t expected;
  } const cases[] = {
      {29, "1.000000", 29},  // 0.29 at rate 1 stays 0.29
      {29, "1", 29},
      {10000, "1.350000", 13500},
      {13500, "0.740741", 10000},  // 100.0000035
      {1000, "0.740741", 740},     // 7.40741: 7.40, not 7.41
      {-1000, "1.35", -1350},
      {-29, "0.5", -14},  // -14.5 toward zero
      {29, "-0.5", -14},
      {-29, "-0.5", 14},
      {0, "1.35", 0},
      {12345, "0", 0},
      {12345, "0.000001", 0},
      {kMaxAmount, "0.000000001", 7205759403},
      {kMaxAmount, "1", kMaxAmount},
      {kMaxAmount, "1.0000000000000000000000000000000000009", kMaxAmount},
      {3, "33.3333333333333333333333333333333334", 100},
      {std::numeric_limits<std::int64_t>::min(), "0.000000000000000001", -9},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Convert(c.amount, c.rate)) << c.amount << " at " << c.rate;
}

TEST(DecimalRate, EveryCentValueAtRateOneAndAtOneThirtyFive) {
  for (std::int64_t cents = 0; cents < 10000; ++cents) {
    ASSERT_EQ(cents, Convert(cents, "1.000000"));
    // Integer division cuts the same way for amounts from 0 up: 33 cents give 4455 / 100 = 44.
    ASSERT_EQ(cents * 135 / 100, Convert(cents, "1.350000"));
  }
}

TEST(DecimalRate, ReadsTheTextWithAPointAndIgnoresWhatFollows) {
  // Reading stops at the first character that does not fit, so "1e3" is 1 and not 1000, and a lone
  // sign has no digits and counts as 0.
  struct Case {
    const char* text;
    std::int64_t timesHundred;  // 100.00 converted
  } const cases[] = {
      {"  +1.5xyz", 15000},
      {"1,35", 10000},  // the comma ends the number
      {",35", 0},
      {"abc", 0},
      {"", 0},
      {".5", 5000},
      {"2.", 20000},
      {"-", 0},
      {"1e3", 10000},
      {"\t0.25", 2500},
  };
  for (const Case& c : cases) EXPECT_EQ(c.timesHundred, Convert(10000, c.text)) << c.text;
  EXPECT_TRUE(DecimalRate::Parse("abc").IsZero());
  EXPECT_TRUE(DecimalRate::Parse("0.000").IsZero());
  EXPECT_TRUE(DecimalRate::Parse(nullptr).IsZero());
  EXPECT_FALSE(DecimalRate::Parse("0.001").IsZero());
  EXPECT_TRUE(DecimalRate::Parse("-1").IsNegative());
  EXPECT_FALSE(DecimalRate::Parse("1").IsNegative());
}

TEST(DecimalRate, RefusesAProductBeyondTheAmountRange) {
  // Still 5 after the three refusals, which shows that a refused product writes nothing.
  std::int64_t result = 5;
  EXPECT_FALSE(DecimalRate::Parse("2").Apply(kMaxAmount, &result));
  EXPECT_FALSE(DecimalRate::Parse("100000000000000000000000").Apply(1, &result));
  // The limit applies to the magnitude, so a negative product is refused as well.
  EXPECT_FALSE(DecimalRate::Parse("-1.01").Apply(kMaxAmount, &result));
  EXPECT_EQ(5, result);
  EXPECT_FALSE(DecimalRate::Parse("1").Apply(1, nullptr));
  // Leading zeros add length but no value, so a long text is not refused for its length.
  EXPECT_TRUE(DecimalRate::Parse("000000000000000000000000001").Apply(kMaxAmount, &result));
  EXPECT_EQ(kMaxAmount, result);
}

}  // namespace
