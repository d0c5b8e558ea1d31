/*
 * Opens the budget amount form from a line of the budget list, types or leaves an amount, presses
 * Done or Cancel, and reads the stored budget back from the category list. OpenFor does the
 * opening and checks that the form is the current view, so a test calls Prepare first to have
 * lines to open. The text formatting is tested without a window, since MagnitudeText is static. A
 * second fixture repeats the drawing test on two screens.
 */
#include "screens/planning/CBudgetAmountView.h"

#include <gtest/gtest.h>

#include "model/CKVPayeeList.h"
#include "testing/BudgetViewsTestData.h"
#include "testing/KVTitleStripProbe.h"

namespace {

using namespace budget_test;

class BudgetAmountTest : public BudgetViewsTest {
 protected:
  explicit BudgetAmountTest(const std::string& screen = "240x320@96") : BudgetViewsTest(screen) {}
  void TearDown() override { host_.KeepPictureOnFailure("BudgetAmount"); }
  CBudgetAmountView& OpenFor(const std::u16string& line) {
    OpenFromLine(line, kBudgetAmountEvent);
    EXPECT_EQ(kBudgetAmountView, host_.CurrentView());
    return *CBudgetAmountView::PeekInstance();
  }
  static bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }
};

// The cases pin the edges of the conversion: 5 needs a padded hundredth ("0.05"), 2147483648 is
// one past the signed 32-bit range, and INT64_MIN has no positive counterpart in 64 signed bits,
// so a plain negation could not give its magnitude.
TEST(BudgetAmountText, ShowsTheMagnitudeWithItsHundredths) {
  struct Case {
    std::int64_t amount;
    const char16_t* text;
  } const cases[] = {{-15000, u"150.00"}, {1205, u"12.05"}, {700, u"7.00"}, {0, u"0.00"},
                     {1299, u"12.99"},    {5, u"0.05"},     {2147483648, u"21474836.48"},
                     {INT64_MIN, u"92233720368547758.08"}};
  for (const Case& c : cases) EXPECT_EQ(c.text, CBudgetAmountView::MagnitudeText(c.amount)) << c.amount;
}

// A stored zero opens as a withdrawal, and the text carries hundredths even when the decimal
// setting is off. Otherwise Done on 1299 would read back 1300 or 1200 instead of the same budget.
TEST_F(BudgetAmountTest, ShowsTheStoredBudgetAndDoneWithoutAnEditKeepsIt) {
  struct Case {
    std::int64_t stored;
    bool showDecimal;
    const char16_t* text;
    bool deposit;
  } const cases[] = {{-15000, true, u"150.00", false},
                     {1205, true, u"12.05", true},
                     {0, true, u"0.00", false},
                     {1299, false, u"12.99", true},  // the hundredths are kept
                     {-2147483649, true, u"21474836.49", false}};
  Prepare();
  for (const Case& c : cases) {
    CKVCategoryList* categories = nullptr;
    KVViewTestHost::Data().GetCategoryList(&categories);
    categories->SetBudget(food_, c.stored);
    Settings().SetShowDecimal(c.showDecimal);
    CBudgetAmountView& view = OpenFor(u"Food");
    EXPECT_EQ(u"Enter Monthly Budget Amount for Food", KVViewTestHost::Text(view.Caption()));
    EXPECT_EQ(c.text, KVViewTestHost::Text(view.ControlAt(CBudgetAmountView::kAmount))) << c.stored;
    EXPECT_EQ(c.deposit, Checked(view.ControlAt(CBudgetAmountView::kDeposit))) << c.stored;
    EXPECT_EQ(!c.deposit, Checked(view.ControlAt(CBudgetAmountView::kWithdrawal))) << c.stored;
    // The text has no sign, so Done has to rebuild it from the radio buttons: "150.00" with
    // Withdrawal chosen must give -15000 again.
    host_.Command(kFormDoneCommand);
    EXPECT_EQ(kBudgetView, host_.CurrentView());
    EXPECT_EQ(c.stored, CategoryBudget(food_)) << c.stored;
    // Leaves the budget list as well, so that the next case opens it anew with its own stored
    // budget and decimal setting.
    host_.Back();
  }
}

// A typed minus outlives the Deposit choice: "-20" with Deposit stores -2000. The form then
// reopens as "20.00" with Withdrawal checked, and an unsigned "12.5" typed there stores -1250, the
// single decimal digit counting as tenths.
TEST_F(BudgetAmountTest, TheRadioGivesTheTypedAmountItsSign) {
  Prepare();
  CBudgetAmountView& view = OpenFor(u"Rent");
  KVViewTestHost::SetText(view.ControlAt(CBudgetAmountView::kAmount), u"-20");
  SendMessageW(view.ControlAt(CBudgetAmountView::kDeposit), BM_CLICK, 0, 0);
  host_.Command(kFormDoneCommand);
  EXPECT_EQ(-2000, CategoryBudget(rent_));
  // The list shown after Done must already carry the new budget, not just the category behind it.
  const int rent = LineNamed(*CBudgetView::PeekInstance(), u"Rent");
  ASSERT_GE(rent, 0);
  EXPECT_EQ(-2000, CBudgetView::PeekInstance()->Line(rent)->budget);
  CBudgetAmountView& again = OpenFor(u"Rent");
  EXPECT_EQ(u"20.00", KVViewTestHost::Text(again.ControlAt(CBudgetAmountView::kAmount)));
  EXPECT_TRUE(Checked(again.ControlAt(CBudgetAmountView::kWithdrawal)));
  KVViewTestHost::SetText(again.ControlAt(CBudgetAmountView::kAmount), u"12.5");
  host_.Command(kFormDoneCommand);
  EXPECT_EQ(-1250, CategoryBudget(rent_));
}

TEST_F(BudgetAmountTest, ARefusedTextStaysAndStoresNothing) {
  Prepare();
  for (const char16_t* text : {u"", u"-", u"."}) {
    CBudgetAmountView& view = OpenFor(u"Food");
    KVViewTestHost::SetText(view.ControlAt(CBudgetAmountView::kAmount), text);
    // The answer is scripted before Done is sent, because the message about the invalid amount
    // opens while that command is handled.
    pt::ScriptModalAnswer(IDOK);
    host_.Command(kFormDoneCommand);
    // The range copies one character, which for the empty text is its terminator, so it stays
    // within the array.
    EXPECT_EQ(kBudgetAmountView, host_.CurrentView()) << std::string(text, text + 1);
    // After the refusal the focus is back in the edit, ready for a correction.
    EXPECT_EQ(view.ControlAt(CBudgetAmountView::kAmount), GetFocus());
    host_.Command(kFormCancelCommand);
    EXPECT_EQ(-10000, CategoryBudget(food_));
    host_.Back();
  }
  EXPECT_EQ(3, KVViewTestHost::Shown(LoadedText(kEnterValidAmountStringId)));
}

TEST_F(BudgetAmountTest, ALongNameGetsTheCaptionLinesItTakes) {
  Prepare(0);
  PalmDateTime start = 0;
  PalmDateTime end = 0;
  GetReportDateRange(kPresetLastMonth, start, end);
  // Dated one day (86400 seconds) after the start of last month, so that the transaction falls in
  // that month and gives the long payee name a budget row.
  AddTestTransaction(*KVViewTestHost::Data().GetAccount(1), start + 86400, -100, "Northern Water And Power Co", kNoItemUid);
  CBudgetAmountView& view = OpenFor(u"Northern Water And Power Co");
  RECT caption{};
  RECT deposit{};
  GetWindowRect(view.Caption(), &caption);
  GetWindowRect(view.ControlAt(CBudgetAmountView::kDeposit), &deposit);
  EXPECT_GE(caption.bottom - caption.top, 2 * 15) << "two lines or more at 240 pixels";
  // However many lines the caption takes, the first radio button has to start below it.
  EXPECT_LE(caption.bottom, deposit.top);
  host_.Command(kFormDoneCommand);
  CKVPayeeList* payees = nullptr;
  KVViewTestHost::Data().GetPayeeList(&payees);
  EXPECT_NE(nullptr, payees->FindByName("Northern Water And Power Co")) << "Done adds the payee";
}

class BudgetAmountScreenTest : public BudgetAmountTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // GetParam is static and Google Test sets the parameter before it constructs the fixture, so it
  // can be read here although the parameter base is initialised after BudgetAmountTest.
  BudgetAmountScreenTest() : BudgetAmountTest(GetParam()) {}
};

// The line under the title runs below its letters, and the caption below the line.
TEST_P(BudgetAmountScreenTest, DrawsTheTitleAboveItsSeparator) {
  // The std::string makes this a comparison of characters; two plain pointers would be compared by
  // address.
  const int separator = GetParam() == std::string("480x640@192") ? 32 : 20;
  Prepare();
  CBudgetAmountView& view = OpenFor(u"Food");
  // The window must have painted before the pixels of its title strip are examined.
  pt::PumpUntilIdle();
  EXPECT_TRUE(kv_test::TitleStripAt(view.GetWindow(), separator));
  EXPECT_GT(KVViewTestHost::InClient(view.Caption()).top, separator + 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, BudgetAmountScreenTest, ::testing::Values("240x320@96", "480x640@192"));

}  // namespace
