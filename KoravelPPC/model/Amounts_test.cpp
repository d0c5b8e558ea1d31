/*
 * Checks the text form of amounts in both directions with tables of exact expectations, then feeds
 * formatted text back to the parser. The tables concentrate on amounts below one unit, the ends of
 * the 64-bit range and text that stops being a number partway. Formatting goes through a helper
 * that supplies a buffer of the smallest permitted size.
 */
#include "model/Amounts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

std::string Format(std::int64_t amount, int mode, char decimalChar = '.') {
  char buffer[kAmountTextSize];
  // The filler leaves no zero byte that could end the text by chance, so a missing terminator
  // would show in the comparison.
  std::memset(buffer, 'x', sizeof buffer);
  // Also checks that the caller's own buffer is what comes back.
  EXPECT_EQ(buffer, FormatAmount(amount, buffer, mode, decimalChar));
  return buffer;
}

TEST(FormatAmount, Table) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t amount;
    int mode;
    const char* text;
  };
  // Amounts below one unit have no digit before the decimal character, so cutting the decimals of
  // .50 leaves an empty text and those of -.10 leave just the sign. Zero is written without
  // decimals and therefore survives as 0 in all three modes.
  const Case cases[] = {
      {0, kAmountPlain, "0"},
      {5, kAmountPlain, ".05"},
      {9, kAmountPlain, ".09"},
      {-5, kAmountPlain, "-.05"},
      {-1, kAmountPlain, "-.01"},
      {10, kAmountPlain, ".10"},
      {-10, kAmountPlain, "-.10"},
      {99, kAmountPlain, ".99"},
      {100, kAmountPlain, "1.00"},
      {-100, kAmountPlain, "-1.00"},
      {123456, kAmountPlain, "1234.56"},
      {1000000, kAmountPlain, "10000.00"},  // no grouping
      {kMax, kAmountPlain, "92233720368547758.07"},
      {kMin, kAmountPlain, "-92233720368547758.08"},
      {123456, kAmountNoDecimals, "1234"},
      {12345, kAmountNoDecimals, "123"},
      {50, kAmountNoDecimals, ""},
      {10, kAmountNoDecimals, ""},
      {-10, kAmountNoDecimals, "-"},
      {0, kAmountNoDecimals, "0"},
      {5, kAmountNoDecimals, ""},  // the mode applies to every amount
      {1200, kAmountNoTrailingZeros, "12"},
      {1250, kAmountNoTrailingZeros, "12.5"},
      {1255, kAmountNoTrailingZeros, "12.55"},
      {1000, kAmountNoTrailingZeros, "10"},
      {100, kAmountNoTrailingZeros, "1"},
      {10, kAmountNoTrailingZeros, ".1"},
      {-1250, kAmountNoTrailingZeros, "-12.5"},
      {5, kAmountNoTrailingZeros, ".05"},
      {0, kAmountNoTrailingZeros, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, Format(c.amount, c.mode)) << c.amount << " mode " << c.mode;
}

TEST(FormatAmount, UsesGivenDecimalCharacterAndNullBuffer) {
  EXPECT_EQ("1234,56", Format(123456, kAmountPlain, ','));
  EXPECT_EQ("12", Format(1200, kAmountNoTrailingZeros, ','));
  EXPECT_EQ(nullptr, FormatAmount(100, nullptr, kAmountPlain, '.'));
}

TEST(ParseAmount, Table) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* text;
    char grouping;
    std::int64_t amount;
  };
  // The long rows reach the limits by different routes. 92233720368547758.075 gets to kMax from
  // its first digits and is then rounded one past it, so it is clipped back. 922337203685477580
  // fits as read, but not once multiplied by 100. In the 26-digit rows the value already saturates
  // while digits are being appended, and the sign picks the end.
  const Case cases[] = {
      {"12", ',', 1200},
      {"12.5", ',', 1250},
      {"12.50", ',', 1250},
      {"1,234.56", ',', 123456},
      {"-.05", ',', -5},
      {"1.999", ',', 200},  // a third decimal rounds half away from zero
      {"1.994", ',', 199},
      {"1.995", ',', 200},
      {"-995.4190396554627", ',', -99542},
      {"2607.1664944585727", ',', 260717},
      {"-0.005", ',', -1},
      {"9.995", ',', 1000},
      {"92233720368547758.075", ',', kMax},
      {"12.5 ", ',', 1250},
      {"12.5 7", ',', 1250},
      {"abc", ',', 0},
      {"-", ',', 0},
      {"+7", ',', 700},
      {"", ',', 0},
      {"7-", ',', 700},
      {" 7", ',', 0},
      {"1.2.3", ',', 120},
      {"1.,5", ',', 150},  // grouping skipped in the decimals too
      {"1 000", ' ', 100000},
      {"92233720368547758.07", ',', kMax},
      {"-92233720368547758.08", ',', kMin},
      {"92233720368547758.08", ',', kMax},
      {"-92233720368547758.09", ',', kMin},
      {"99999999999999999999999999", ',', kMax},
      {"-99999999999999999999999999", ',', kMin},
      {"922337203685477580", ',', kMax},  // fits before scaling, not after
  };
  // The decimal character is a point in all rows; just the grouping character varies, which is why
  // the blank in "1 000" is skipped but the one in "12.5 7" ends the text.
  for (const Case& c : cases)
    EXPECT_EQ(c.amount, ParseAmount(c.text, '.', c.grouping)) << '"' << c.text << '"';
  EXPECT_EQ(0, ParseAmount(nullptr, '.', ','));
}

// Plain mode keeps both decimals, so nothing is lost on the way. The smallest value matters most,
// as its magnitude is one larger than that of the largest.
TEST(ParseAmount, ReadsWhatFormatWrites) {
  for (std::int64_t amount : {std::int64_t{0}, std::int64_t{7}, std::int64_t{-7},
                              std::int64_t{123456}, std::int64_t{-98765432},
                              std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max()})
    EXPECT_EQ(amount, ParseAmount(Format(amount, kAmountPlain).c_str(), '.', ',')) << amount;
}

}  // namespace
