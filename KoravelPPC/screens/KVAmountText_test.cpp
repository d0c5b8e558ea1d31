#include "screens/KVAmountText.h"

#include <gtest/gtest.h>

namespace {

TEST(KVAmountText, ParsesWhatAnAmountFieldMayHold) {
  using Sign = KVAmountText::Sign;
  struct Case {
    const char16_t* text;
    Sign sign;
    bool valid;
    std::int64_t amount;
  } const cases[] = {
      {u"12.50", Sign::kNotNegative, true, 1250},
      {u"1,234.5", Sign::kNotNegative, true, 123450},
      {u"0", Sign::kNotNegative, true, 0},
      {u"-3.25", Sign::kAny, true, -325},
      {u"-3.25", Sign::kNotNegative, false, 0},
      {u"", Sign::kAny, false, 0},
      {u"-", Sign::kAny, false, 0},
      {u".", Sign::kAny, false, 0},
      {u"12.345", Sign::kAny, false, 0},  // a third decimal would be lost
      {u"12345678901234567890", Sign::kAny, false, 0},
      {u"abc", Sign::kAny, false, 0},
      {u"12abc", Sign::kAny, false, 0},
      {u"1.2.3", Sign::kAny, false, 0},
      {u"--1", Sign::kAny, false, 0},
      {u".5", Sign::kAny, true, 50},
      {u"7.", Sign::kAny, true, 700},
  };
  for (const Case& c : cases) {
    std::int64_t amount = 0;
    EXPECT_EQ(c.valid, KVAmountText::Parse(c.text, c.sign, &amount)) << static_cast<int>(c.text[0]);
    EXPECT_EQ(c.amount, amount);
  }
  std::int64_t untouched = 7;
  EXPECT_FALSE(KVAmountText::Parse(nullptr, Sign::kAny, &untouched));
  EXPECT_FALSE(KVAmountText::Parse(u"-1", Sign::kNotNegative, &untouched));
  EXPECT_EQ(7, untouched);
}

}  // namespace
