#include "CurrencyConversion.h"

#include <gtest/gtest.h>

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

}  // namespace
