/*
 * Drives the Convert Currency screen as a user would: text goes into its fields, commands go
 * through the host, and the tests check the field texts, the focus, the messages shown and the
 * edited item's amount. SetUp fixes the rates that the expected numbers rest on. The Open helpers
 * then put an item into the editor and navigate to the screen; they have to run before the helpers
 * that read or fill a field, because they set view_. The fixture looks at the item through a plain
 * pointer, so a test can see whether a command stored anything.
 */
#include "screens/accounts/CConvertCurrencyView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/CCurrencyList.h"
#include "screens/KVText.h"
#include "testing/EditedItemTestSetup.h"

namespace {

using namespace kv_test;

constexpr std::uint8_t kDollar = 1;  // the home currency
constexpr std::uint8_t kPound = 2;
constexpr std::uint8_t kEuro = 3;
constexpr std::uint8_t kYen = 4;
const std::u16string kInvalidAmount = u"Enter a valid amount.";

class ConvertCurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.StartOnData(EditedItemTestSetup::StandIns());
    KVViewTestHost::Data().GetCurrencyList(&currencies_);
    // The rate the screen shows is the chosen currency's rate divided by the account currency's:
    // from euro into pound it is 1.35 / 1.5 = 0.9. The yen's zero rate sets up the case where that
    // division has no usable result.
    currencies_->FindById(kEuro)->SetRate(1.35);
    currencies_->FindById(kPound)->SetRate(1.5);
    currencies_->FindById(kYen)->SetRate(0.0);
  }
  void TearDown() override { host_.KeepPictureOnFailure("ConvertCurrency"); }

  // The editor's transaction of 12.34 in Checking, kept in `currency`.
  void OpenOnTransaction(std::uint8_t currency) {
    KVViewTestHost::Account("Checking")->SetCurrencyId(currency);
    auto copy = std::make_unique<CTransaction>();
    // Amounts are whole cents: 1234 is shown as 12.34.
    copy->SetAmount(1234);
    // The move gives the copy away; the returned pointer is kept to read its amount after a
    // command.
    transaction_ = editor_.OpenOnTransaction(std::move(copy), "Checking");
    Open(kTxnConvertCommand);
  }
  void Open(NavEvent event) {
    host_.Navigate(event);
    ASSERT_EQ(kConvertCurrencyView, host_.CurrentView());
    // Asked for again at each opening, because a test may leave the screen and come back to it.
    view_ = CConvertCurrencyView::PeekInstance();
    ASSERT_NE(nullptr, view_);
  }
  HWND Field(CConvertCurrencyView::Field field) const { return view_->GetField(field); }
  std::u16string Text(CConvertCurrencyView::Field field) const { return KVViewTestHost::Text(Field(field)); }
  void ChooseCurrency(std::uint8_t id) {
    HWND combo = Field(CConvertCurrencyView::kCurrency);
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    // The entry is found by the currency id in its item data, so the tests do not depend on the
    // order of the entries.
    for (int entry = 0; entry < count; ++entry)
      if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0) == id) {
        KVViewTestHost::Choose(combo, entry);
        return;
      }
    ADD_FAILURE() << "no entry for currency " << int(id);
  }
  // Typed, or put where the keys would not take them.
  std::u16string Calculate(const std::u16string& amount, const std::u16string* rate = nullptr,
                           void (*enter)(HWND, const std::u16string&) = KVViewTestHost::SetText) {
    enter(Field(CConvertCurrencyView::kAmount), amount);
    if (rate != nullptr) enter(Field(CConvertCurrencyView::kRate), *rate);
    // The message of a refusal is modal and runs inside the command, so its answer has to be ready
    // before the command is sent.
    pt::ScriptModalAnswer(IDOK);
    host_.Command(kConvertCalculateCommand);
    return Text(CConvertCurrencyView::kResult);
  }

  // Has to stay above editor_, which is built with a reference to it: members are constructed in
  // the order of their declaration.
  KVViewTestHost host_;
  EditedItemTestSetup editor_{host_};
  CCurrencyList* currencies_ = nullptr;
  CTransaction* transaction_ = nullptr;
  CConvertCurrencyView* view_ = nullptr;
};

TEST_F(ConvertCurrencyTest, OpensOnTheAccountsCurrencyWithTheItemsAmount) {
  OpenOnTransaction(kEuro);
  EXPECT_EQ(kEuro, view_->GetTargetCurrency()->GetId());
  EXPECT_EQ(u"1.000000000", Text(CConvertCurrencyView::kRate)) << "nine decimals until another currency is chosen";
  EXPECT_EQ(u"12.34", Text(CConvertCurrencyView::kResult));
  EXPECT_EQ(u"Amount: " + kv::Wide(currencies_->FindById(kEuro)->GetName()),
            KVViewTestHost::Text(view_->GetResultLabel()));
  EXPECT_EQ(Field(CConvertCurrencyView::kCurrency), GetFocus());
  const int live = currencies_->GetCount();
  EXPECT_EQ(live, static_cast<int>(SendMessageW(Field(CConvertCurrencyView::kCurrency), CB_GETCOUNT, 0, 0)));
}

// The back key leaves for the editor whatever control has the focus,
// storing nothing.
TEST_F(ConvertCurrencyTest, TheBackKeyGoesBackToTheEditorFromEveryControl) {
  host_.ExpectBackFromEveryControl([&] { OpenOnTransaction(kEuro); }, kNewTransactionView);
  EXPECT_EQ(1234, transaction_->GetAmount());
}

TEST_F(ConvertCurrencyTest, TheRateFollowsTheChosenCurrencyAndCalculateTruncatesExactly) {
  struct Case {
    const char* name;
    std::uint8_t account;
    std::uint8_t chosen;
    const char16_t* rate;
    const char16_t* amount;
    const char16_t* result;
  } const cases[] = {
      {"account in the home currency", kDollar, kEuro, u"1.350000", u"100.00", u"135.00"},
      {"chosen the home currency", kEuro, kDollar, u"0.740741", u"10.00", u"7.40"},
      {"135 back", kEuro, kDollar, u"0.740741", u"135.00", u"100.00"},
      {"neither", kPound, kEuro, u"0.900000", u"20.00", u"18.00"},
      {"the same currency", kEuro, kEuro, u"1.000000", u".29", u".29"},
      {"rate 1 cents", kDollar, kDollar, u"1.000000", u"0.29", u".29"},
      {"the account's rate is 0", kYen, kEuro, u"0.000000", u"10.00", u"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenOnTransaction(c.account);
    ChooseCurrency(c.chosen);
    EXPECT_EQ(c.rate, Text(CConvertCurrencyView::kRate));
    // The product is cut to whole cents, not rounded: 10.00 * 0.740741 = 7.40741 gives 7.40, and
    // 135.00 * 0.740741 = 100.000035 gives 100.00. The two cases with 29 cents guard the
    // exactness: in binary floating point 0.29 * 100 comes out just below 29, and a plain cut
    // would lose a cent.
    EXPECT_EQ(c.result, Calculate(c.amount));
    EXPECT_EQ(1234, transaction_->GetAmount()) << "only Done stores";
    host_.Command(kConvertCancelCommand);
    EXPECT_EQ(kNewTransactionView, host_.CurrentView());
  }
  // The zero rate counts as valid too: it gives the result 0 without a message.
  EXPECT_EQ(0, KVViewTestHost::Shown(kInvalidAmount));
}

TEST_F(ConvertCurrencyTest, RefusesWhatIsNoAmountOrWouldMakeTheAmountNegative) {
  OpenOnTransaction(kDollar);
  ChooseCurrency(kEuro);
  const std::u16string negativeRate = u"-1.35";
  const std::u16string hugeRate = u"99999999999";
  // The expected focus tells which field is held responsible. A null rate leaves the 1.350000 that
  // the chosen currency put there. In the last case both numbers can be read, but their product,
  // about 1e22, is beyond a 64-bit integer, and the focus goes to the rate.
  struct Case {
    const char16_t* amount;
    const std::u16string* rate;
    HWND focus;
  } const cases[] = {
      {u"", nullptr, Field(CConvertCurrencyView::kAmount)},
      {u"12.345", nullptr, Field(CConvertCurrencyView::kAmount)},
      {u"-5.00", nullptr, Field(CConvertCurrencyView::kAmount)},
      {u"5.00", &negativeRate, Field(CConvertCurrencyView::kRate)},
      {u"99999999999.00", &hugeRate, Field(CConvertCurrencyView::kRate)},
  };
  int refusals = 0;
  // Put in the fields: their keys take no sign nor a third decimal.
  for (const Case& c : cases) {
    // A refused calculation leaves the result field as it was at the opening, with the item's own
    // 12.34.
    EXPECT_EQ(u"12.34", Calculate(c.amount, c.rate, KVViewTestHost::PutText)) << static_cast<int>(c.amount[0]);
    EXPECT_EQ(++refusals, KVViewTestHost::Shown(kInvalidAmount));
    EXPECT_EQ(c.focus, GetFocus());
  }
  const std::u16string commaRate = u"1,5";
  // Reading stops at the comma, so the rate counts as 1 and the amount comes out unchanged.
  EXPECT_EQ(u"10.00", Calculate(u"10.00", &commaRate)) << "the rate is read with '.'";
}

TEST_F(ConvertCurrencyTest, DoneStoresTheResultEvenTypedByHandOnceItIsAnAmount) {
  OpenOnTransaction(kDollar);
  HWND result = Field(CConvertCurrencyView::kResult);
  // Done reads the result field itself and needs no Calculate before it. Each of these texts
  // brings the message, keeps the screen open and puts the focus back on the field, while the item
  // keeps its 1234.
  for (const char16_t* text : {u"abc", u"-3.00", u""}) {
    KVViewTestHost::SetText(result, text);
    pt::ScriptModalAnswer(IDOK);
    host_.Command(kConvertDoneCommand);
    EXPECT_EQ(kConvertCurrencyView, host_.CurrentView());
    EXPECT_EQ(result, GetFocus());
  }
  EXPECT_EQ(3, KVViewTestHost::Shown(kInvalidAmount));
  EXPECT_EQ(1234, transaction_->GetAmount());

  KVViewTestHost::SetText(result, u"56.78");
  host_.Command(kConvertDoneCommand);
  EXPECT_EQ(kNewTransactionView, host_.CurrentView());
  EXPECT_EQ(5678, transaction_->GetAmount());
}

TEST_F(ConvertCurrencyTest, OnAScheduledItemItConvertsIntoItsAccountsCurrency) {
  KVViewTestHost::Account("Checking")->SetCurrencyId(kDollar);
  KVViewTestHost::Account("Savings")->SetCurrencyId(kPound);
  auto copy = std::make_unique<CScheduledItem>();
  copy->SetAmount(500);
  // The item's own account decides the target, not the one the editor is opened on: Savings in
  // pounds wins over Checking in dollars.
  copy->SetAccountId(KVViewTestHost::Account("Savings")->GetId());
  CScheduledItem* scheduled = editor_.OpenOnScheduledItem(std::move(copy), "Checking");
  Open(kTxnScheduledConvertCommand);
  EXPECT_EQ(kPound, view_->GetTargetCurrency()->GetId());
  EXPECT_EQ(u"5.00", Text(CConvertCurrencyView::kResult));
  ChooseCurrency(kDollar);
  EXPECT_EQ(u"0.666667", Text(CConvertCurrencyView::kRate));
  // 1 / 1.5 is shown as 0.666667, and 30.00 * 0.666667 = 20.00001 is cut to 20.00.
  EXPECT_EQ(u"20.00", Calculate(u"30.00"));
  host_.Command(kConvertDoneCommand);
  EXPECT_EQ(kNewScheduledTransactionView, host_.CurrentView());
  EXPECT_EQ(2000, scheduled->GetAmount());
}

TEST_F(ConvertCurrencyTest, AnAccountWithoutALiveCurrencyConvertsIntoTheHomeCurrency) {
  // No live currency has the id 200, so the target falls back to the dollar.
  OpenOnTransaction(200);
  EXPECT_EQ(kDollar, view_->GetTargetCurrency()->GetId());
  ChooseCurrency(kEuro);
  EXPECT_EQ(u"1.350000", Text(CConvertCurrencyView::kRate));
}

}  // namespace
