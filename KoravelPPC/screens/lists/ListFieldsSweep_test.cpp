// What a person types into a new currency's rate is what it stores,
// however the field is reached and typed, at the four screen sizes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/CCurrencyItem.h"
#include "model/CCurrencyList.h"
#include "screens/lists/CCommonAddEditView.h"
#include "testing/KVTypedFieldSweep.h"

namespace {

using namespace kv_test;

// Each test gets a fresh host at the screen size given by its parameter, started on the accounts
// summary, so currencies made at one size do not name-clash with those of another test.
class CurrencyRateSweepTest : public ::testing::TestWithParam<const char*> {
 protected:
  CurrencyRateSweepTest() : host_(GetParam()) {}
  void SetUp() override { host_.StartOnData({kAccountsSummaryView}); }
  void TearDown() override { host_.KeepPictureOnFailure(std::string("CurrencyRateSweep-") + GetParam()); }

  // Looks the currency up by symbol in the program's data, not on the screen, so it proves what
  // was stored. Nine decimals make the comparison exact text: 1.5 becomes "1.500000000".
  static std::string RateOf(const std::string& symbol) {
    CCurrencyList* currencies = nullptr;
    KVViewTestHost::Data().GetCurrencyList(&currencies);
    for (int i = 0; i < currencies->GetCount(); ++i) {
      const CCurrencyItem* currency = currencies->GetCurrencyAt(i);
      if (currency == nullptr || symbol != currency->GetName()) continue;
      char rate[64];
      std::snprintf(rate, sizeof rate, "%.9f", currency->GetRate());
      return rate;
    }
    // A missing currency gives a text that matches no rate, so the failure message names the
    // symbol that was not added.
    return "no currency " + symbol;
  }

  // The view's other edit, in the numbers mode.
  HWND RateEdit() const {
    // The rate field is recognised by its input mode, so the name field must not be in the numbers
    // mode; the first match wins.
    for (HWND child : host_.FocusableControls())
      if (SendMessageW(child, EM_GETINPUTMODE, 0, 0) == IM_NUMBERS) return child;
    return nullptr;
  }

  KVViewTestHost host_;
};

// A new currency's rate shows "0.000000000".
TEST_P(CurrencyRateSweepTest, ANewCurrencyStoresTheTypedRate) {
  KVTypedFieldSweep sweep(host_);
  // Shared by both lambdas below: the first advances it, the second reads it back to find the same
  // currency.
  int made = 0;
  sweep.Run({"a new currency's rate",
             [&] {
               while (host_.CurrentView() != kAccountsSummaryView) host_.Back();
               host_.Navigate(kHomeEditCurrenciesCommand);
               host_.Navigate(kCurrencyNewCommand);
               // Every attempt needs a new symbol, as a duplicate would be refused. The first uses
               // Qa and leaves made at 1, so the check below computes 'a' + 1 - 1 and looks for Qa
               // again. The letters last for 26 attempts.
               const std::u16string symbol = u"Q" + std::u16string(1, static_cast<char16_t>(u'a' + made++));
               SetWindowTextW(GetDlgItem(host_.CurrentWindow(), kAddEditNameEditId), symbol.c_str());
               EXPECT_EQ(kCurrencyAddView, host_.CurrentView());
               return RateEdit();
             },
             false, u"1.5",
             [&] {
               host_.Command(kAddEditDoneCommand);
               return RateOf("Q" + std::string(1, static_cast<char>('a' + made - 1)));
             },
             "1.500000000"});
}

INSTANTIATE_TEST_SUITE_P(Screens, CurrencyRateSweepTest,
                         ::testing::Values("240x320@96", "480x640@192", "240x240@96", "480x480@192"));

}  // namespace
