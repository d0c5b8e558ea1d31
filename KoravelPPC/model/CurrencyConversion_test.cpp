#include "CurrencyConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "Amounts.h"
#include "CCurrencyList.h"

namespace {

constexpr std::uint8_t kHome = 1;
constexpr std::uint8_t kEuro = 2;
constexpr std::uint8_t kPound = 3;
constexpr std::uint8_t kNoRate = 4;
constexpr std::uint8_t kMissing = 9;

class ConversionRateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Add(kHome, "$", 7.0);  // the home currency counts as 1 whatever is stored
    Add(kEuro, "E", 1.35);
    Add(kPound, "L", 1.5);
    Add(kNoRate, "N", 0.0);
    currencies_.SetHomeCurrency(currencies_.FindById(kHome));
  }
  void Add(std::uint8_t id, const char* symbol, double rate) {
    auto* item = new CCurrencyItem();
    item->SetId(id);
    item->SetName(symbol);
    item->SetRate(rate);
    currencies_.Add(item);
  }

  CCurrencyList currencies_;
};

TEST_F(ConversionRateTest, FromTheChosenCurrencyIntoTheAccountsCurrency) {
  struct Case {
    std::uint8_t from;
    std::uint8_t to;
    double rate;
  } const cases[] = {
      {kEuro, kHome, 1.35},         // the account in the home currency
      {kHome, kEuro, 1 / 1.35},     // the chosen one is the home currency
      {kEuro, kPound, 1.35 / 1.5},  // neither
      {kPound, kEuro, 1.5 / 1.35},
      {kEuro, kEuro, 1.0},  // the same currency
      {kHome, kHome, 1.0},
      {kNoRate, kNoRate, 1.0},
      {kHome, kNoRate, 0.0},  // the account's currency has no rate
      {kEuro, kNoRate, 0.0},
      {kNoRate, kHome, 0.0},
      {kMissing, kHome, 0.0},
      {kEuro, kMissing, 0.0},
      {kMissing, kMissing, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(c.rate, GetConversionRate(currencies_, c.from, c.to)) << int(c.from) << "->" << int(c.to);
}


// A rate written as significand x 10^exponent, the double nearest to it.
struct DecimalRateText {
  std::int64_t significand;
  int exponent;
  double Value() const {
    return std::strtod((std::to_string(significand) + "e" + std::to_string(exponent)).c_str(), nullptr);
  }
};

using Wide = __int128;

Wide TenTo(int power) {
  Wide value = 1;
  while (power-- > 0) value *= 10;
  return value;
}

// amount x from / to as one fraction, to the nearest hundredth, half away
// from zero, held at the ends of the 64-bit range; `half` tells whether
// the fraction ended in exactly half a hundredth.
std::int64_t ExactConversion(std::int64_t amount, DecimalRateText from, DecimalRateText to, bool& half) {
  const int shift = from.exponent - to.exponent;
  Wide numerator = static_cast<Wide>(amount) * from.significand * (shift > 0 ? TenTo(shift) : 1);
  const Wide denominator = static_cast<Wide>(to.significand) * (shift < 0 ? TenTo(-shift) : 1);
  const bool negative = numerator < 0;
  if (negative) numerator = -numerator;
  Wide quotient = numerator / denominator;
  half = 2 * (numerator % denominator) == denominator;
  if (2 * (numerator % denominator) >= denominator) ++quotient;
  if (negative) quotient = -quotient;
  if (quotient > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
  if (quotient < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(quotient);
}

class ThroughTheHomeCurrencyTest : public ConversionRateTest {
 protected:
  void SetRates(DecimalRateText euro, DecimalRateText pound) {
    currencies_.FindById(kEuro)->SetRate(euro.Value());
    currencies_.FindById(kPound)->SetRate(pound.Value());
  }
};

TEST_F(ThroughTheHomeCurrencyTest, TheNamedAmountsRoundOnceFromTheExactQuotient) {
  SetRates({56, -2}, {12, -1});
  EXPECT_EQ(13, ConvertBetweenCurrencies(currencies_, 7, kHome, kEuro)) << "0.07 / 0.56 is 0.125";
  EXPECT_EQ(-13, ConvertBetweenCurrencies(currencies_, -7, kHome, kEuro));
  SetRates({8, -1}, {12, -1});
  EXPECT_EQ(2, ConvertBetweenCurrencies(currencies_, 1, kPound, kEuro)) << "0.01 x 1.2 / 0.8 is 0.015";
}

// Home to a currency, a currency to another and back, on random rates and
// amounts with the limits, small amounts whose quotients end in a half,
// and amounts past what a conversion can hold.
TEST_F(ThroughTheHomeCurrencyTest, EveryConversionIsTheExactFractionRoundedOnce) {
  std::mt19937_64 random(71);
  const auto rate = [&](bool simple) {
    if (simple) {
      static constexpr DecimalRateText kSimple[] = {{5, -1}, {8, -1}, {12, -1}, {56, -2}, {25, -2},
                                                    {16, -1}, {25, -1}, {4, 0},  {125, -3}, {2, 1}};
      return kSimple[random() % std::size(kSimple)];
    }
    return DecimalRateText{static_cast<std::int64_t>(1 + random() % 999999), static_cast<int>(random() % 11) - 8};
  };
  const std::int64_t limits[] = {kMaxAmount, -kMaxAmount, 1, -1, 50, -50};
  const DecimalRateText one{1, 0};
  int halves = 0;
  for (int round = 0; round < 4000; ++round) {
    const DecimalRateText euro = rate(round % 2 == 0);
    const DecimalRateText pound = rate(round % 3 == 0);
    SetRates(euro, pound);
    std::int64_t amount = 0;
    switch (round % 4) {
      case 0:
        amount = limits[round / 4 % std::size(limits)];
        break;
      case 1:
        amount = static_cast<std::int64_t>(random() % 2001) - 1000;
        break;
      default:
        amount = static_cast<std::int64_t>(random() % (static_cast<std::uint64_t>(kMaxAmount) + 1));
        if (random() % 2 == 0) amount = -amount;
    }
    struct Way {
      std::uint8_t from, to;
      DecimalRateText fromRate, toRate;
    } const ways[] = {{kHome, kEuro, one, euro}, {kEuro, kPound, euro, pound}, {kPound, kEuro, pound, euro},
                      {kEuro, kHome, euro, one}};
    for (const Way& way : ways) {
      bool half = false;
      const std::int64_t exact = ExactConversion(amount, way.fromRate, way.toRate, half);
      halves += half ? 1 : 0;
      ASSERT_EQ(exact, ConvertBetweenCurrencies(currencies_, amount, way.from, way.to))
          << amount << " from " << way.fromRate.significand << "e" << way.fromRate.exponent << " to "
          << way.toRate.significand << "e" << way.toRate.exponent;
    }
  }
  EXPECT_GT(halves, 100) << "the amounts reach quotients that end in a half";
}

}  // namespace
