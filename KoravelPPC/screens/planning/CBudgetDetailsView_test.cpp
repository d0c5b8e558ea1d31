/*
 * Checks the details list opened from a budget row: its headings, lines, total and column widths,
 * and the ways out of it. OpenFor reaches the view through a named line of the budget list, as a
 * user would, and the tests then question the real list control with list view messages.
 * Prepare(1) groups the budget by category and Prepare(0) by payee, which decides whether the
 * details name payees or categories. A parameterised fixture repeats the date width test on four
 * screens.
 */
#include "screens/planning/CBudgetDetailsView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless_driver_shell.h"
#include "screens/KVTextExtent.h"
#include "testing/BudgetViewsTestData.h"

namespace {

using namespace budget_test;

// A text's width in the font the list draws it with.
int DrawnWidth(HWND list, const std::u16string& text) {
  return KVTextExtent::Width(list, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)), text);
}

class BudgetDetailsTest : public BudgetViewsTest {
 protected:
  void TearDown() override { host_.KeepPictureOnFailure("BudgetDetails"); }
  CBudgetDetailsView& OpenFor(const std::u16string& line) {
    OpenFromLine(line, kBudgetDetailsEvent);
    EXPECT_EQ(kBudgetDetailsView, host_.CurrentView());
    return *CBudgetDetailsView::PeekInstance();
  }
  // Asks for columns 0, 1, 2 and so on until the control refuses an index, so the result also
  // gives the number of columns. The icon columns come back as empty strings.
  static std::vector<std::u16string> Headings(HWND list) {
    std::vector<std::u16string> headings;
    for (int i = 0;; ++i) {
      WCHAR text[64] = {};
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT;
      column.pszText = text;
      column.cchTextMax = 63;
      // The zeroed buffer is one character longer than the length given, so the text ends in a
      // terminator even when it is cut.
      if (!SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column))) break;
      headings.push_back(text);
    }
    return headings;
  }
};

TEST_F(BudgetDetailsTest, ACategoryRowListsItsPayeesAndTheirTotal) {
  Prepare(1);
  CBudgetDetailsView& view = OpenFor(u"Food");
  EXPECT_EQ((std::vector<std::u16string>{u"", u"Date", u"Type", u"Payee", u"Amount"}), Headings(view.ListWindow()));
  ASSERT_EQ(2, view.LineCount());
  EXPECT_EQ(-6500, view.Total());
  EXPECT_EQ(u"Grocer", view.Lines().At(0)->name);
  EXPECT_EQ(u"1045", view.Lines().At(0)->number) << "a check shows its number";
  EXPECT_EQ(u"Withdrawal", view.Lines().At(1)->number);
}

TEST_F(BudgetDetailsTest, APayeeRowShowsCategoriesAndBothIconColumns) {
  Prepare(0);
  CBudgetDetailsView& view = OpenFor(u"Grocer");
  EXPECT_EQ((std::vector<std::u16string>{u"", u"", u"Date", u"Type", u"Category", u"Amount"}),
            Headings(view.ListWindow()));
  ASSERT_EQ(3, view.LineCount());
  EXPECT_EQ(-7200, view.Total());
}

TEST_F(BudgetDetailsTest, HoldingALineOpensItsTransactionAndTheLineIsSelectedOnReturn) {
  Prepare(1);
  CBudgetDetailsView& view = OpenFor(u"Food");
  RECT line{};
  // LVM_GETITEMRECT reads the wanted part of the item from the left field before it overwrites the
  // rectangle, so this has to be set first.
  line.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageW(view.ListWindow(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&line)));
  // Forty pixels in from the left edge and halfway down the second line, well clear of its
  // borders.
  POINT at{line.left + 40, (line.top + line.bottom) / 2};
  ClientToScreen(view.ListWindow(), &at);
  // Set before the tap, so that the press is recognised as a hold and opens the transaction
  // instead of just selecting the line.
  pt::ScriptGesture(GN_CONTEXTMENU);
  pt::Tap(at.x, at.y);
  ASSERT_EQ(kEditFromBudgetDetailsView, host_.CurrentView());
  host_.Back();
  ASSERT_EQ(kBudgetDetailsView, host_.CurrentView());
  // The line at index 1 was held, and returning from the editor must select it again rather than
  // start at the top.
  EXPECT_EQ(1, CBudgetDetailsView::PeekInstance()->SelectedLine());
  host_.Command(kDetailsDoneCommand);
  EXPECT_EQ(kBudgetView, host_.CurrentView());
}

// The Amount column is as wide as the widest amount and its padding, once,
// above three tenths of the list.
TEST_F(BudgetDetailsTest, TheAmountColumnIsTheWidestAmountAndItsPadding) {
  Prepare(1);
  PalmDateTime start = 0;
  PalmDateTime end = 0;
  GetReportDateRange(kPresetLastMonth, start, end);
  // An amount of 123456789.00, far wider than the other amounts, so that the text and not the
  // least share decides the column width. Three days after the start keeps it within last month.
  AddTestTransaction(*KVViewTestHost::Data().GetAccount(1), start + 3 * 86400, -12345678900, "Grocer", food_);
  CBudgetDetailsView& view = OpenFor(u"Food");
  int widest = 0;
  for (int i = 0; i < view.LineCount(); ++i)
    widest = std::max(widest, DrawnWidth(view.ListWindow(), view.Lines().At(i)->amount));
  // Amount is the last column: a category row has five headings, which gives index 4.
  const int amountColumn = static_cast<int>(Headings(view.ListWindow()).size()) - 1;
  const int width = static_cast<int>(SendMessageW(view.ListWindow(), LVM_GETCOLUMNWIDTH, amountColumn, 0));
  RECT list{};
  GetClientRect(view.ListWindow(), &list);
  // Guards the test itself: on a list 240 pixels wide the least share is 72, and a narrower text
  // would leave the expected width to that share.
  ASSERT_GT(widest + 10, list.right * 3 / 10) << "wider than the least share";
  const KVReportList* fitted = KVReportList::Of(view.ListWindow());
  ASSERT_NE(nullptr, fitted);
  // The 10 pixels of padding are counted once; adding them in both the measuring and the fitting
  // would give widest + 20.
  EXPECT_EQ(widest + 10, fitted->FittedColumns().at(static_cast<std::size_t>(amountColumn)).Widest());
  // The amount takes its width first; the text columns share the rest.
  EXPECT_EQ(widest + 10, width);
}

class BudgetDetailsOnScreen : public BudgetViewsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  BudgetDetailsOnScreen() : BudgetViewsTest(GetParam()) {}
};

// The Date column holds the widest date at every size; the other columns
// share the rest.
TEST_P(BudgetDetailsOnScreen, TheDateColumnTakesTheWidthItsDatesNeed) {
  Prepare(1);
  OpenFromLine(u"Food", kBudgetDetailsEvent);
  ASSERT_EQ(kBudgetDetailsView, host_.CurrentView());
  const CBudgetDetailsView& view = *CBudgetDetailsView::PeekInstance();
  HWND list = view.ListWindow();
  constexpr int kDateColumn = 1;
  const int date = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, kDateColumn, 0));
  // With no lines the loop below would pass without comparing a single date.
  ASSERT_GT(view.LineCount(), 0);
  for (int i = 0; i < view.LineCount(); ++i)
    EXPECT_GE(date, DrawnWidth(list, view.Lines().At(i)->date)) << i;
  // Type, Payee and Amount follow the date and must each keep some width, even on the narrowest
  // screen.
  for (int column = 2; column < 5; ++column) EXPECT_GT(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0), 0);
  host_.KeepPictureOnFailure(std::string("budget-details-dates-") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, BudgetDetailsOnScreen,
                         ::testing::Values("240x320@96", "480x640@192", "240x240@96", "480x480@192"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '@') c = '_';
                           return name;
                         });

// The back key leaves the details for the budget list, and the list for
// home, whatever control has the focus.
TEST_F(BudgetDetailsTest, TheBackKeyLeavesTheDetailsAndTheListFromEveryControl) {
  Prepare(1);
  host_.ExpectBackFromEveryControl(
      [&] {
        // The previous back key may have left the budget list open; it is closed first so that
        // OpenFor starts from the same place each time.
        if (host_.CurrentView() == kBudgetView) host_.Back();
        OpenFor(u"Food");
      },
      kBudgetView);
  host_.ExpectBackFromEveryControl([&] { OpenBudgets(); }, kAccountsSummaryView);
}

TEST_F(BudgetDetailsTest, WithoutARowTheListIsEmpty) {
  Prepare(1);
  OpenBudgets();
  // A row index of -1 stands for no row. The view still opens, with an empty list and a zero
  // total.
  host_.Navigate(kBudgetDetailsEvent, -1);
  ASSERT_EQ(kBudgetDetailsView, host_.CurrentView());
  EXPECT_EQ(0, CBudgetDetailsView::PeekInstance()->LineCount());
  EXPECT_EQ(0, CBudgetDetailsView::PeekInstance()->Total());
}

}  // namespace
