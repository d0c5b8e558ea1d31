// The Report Details list at the four screen sizes, opened as a person
// opens it: its amounts and their heading whole beside a long category.
#include "screens/planning/CReportDetailsView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "model/CKVCategoryList.h"
#include "model/DateUtils.h"
#include "model/ReportDefinitionStore.h"
#include "platform/headless_driver.h"
#include "screens/KVTextExtent.h"
#include "screens/planning/CReportView.h"
#include "testing/KVKitScreens.h"
#include "testing/KVListColumnsCheck.h"
#include "testing/KVTestTransactions.h"
#include "testing/KVViewTestHost.h"

namespace {

using kv_test::KVViewTestHost;

constexpr int kTextInset = 5;  // the cells draw their texts this far in
// Counts the two large amounts as well as the loop's ordinary ones, and is the line count the
// details list must show.
constexpr int kLines = 24;
constexpr char kPayee[] = "Corner store";

// The time counts seconds, so going back a day takes off 86400. The clock is local time, as are
// the report days set from it.
PalmDateTime DaysAgo(int days) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return SystemTimeToPalmDateTime(now) - static_cast<PalmDateTime>(days) * 86400;
}

// This week's transactions of one payee, rows enough for the scroll bar,
// in a category whose name is too long for its column.
void AddGroceries() {
  CKVCategoryList* categories = nullptr;
  KVViewTestHost::Data().GetCategoryList(&categories);
  ItemUid food{};
  categories->FindOrAddByText(&food, "Food and household supplies", true);
  CKVAccount& account = *KVViewTestHost::Data().GetAccount(0);
  // Amounts are in hundredths: 1200.00 and 917.06 are the wide texts the amount column has to hold
  // among the rows of 45.50.
  AddTestTransaction(account, DaysAgo(1), -120000, kPayee, food);
  AddTestTransaction(account, DaysAgo(2), -91706, kPayee, food);
  // Starts at 2 because two transactions are already in, which makes 24 altogether. The remainder
  // spreads the rest over 0 to 6 days ago, inside the seven-day range set below.
  for (int line = 2; line < kLines; ++line) AddTestTransaction(account, DaysAgo(line % 7), -4550, kPayee, food);
  account.RecalcBalances();
  // Works on a copy of the current definition, so it takes effect only through the save at the
  // end. That must happen before the report opens, because the report computes from the stored
  // definition.
  ReportDefinition definition = *ReportDefinitionStore::GetReportDefinition(CKVModel::GetInstance());
  SYSTEMTIME first{}, last{};
  PalmDateTimeToSystemTime(DaysAgo(7), first);
  PalmDateTimeToSystemTime(DaysAgo(0), last);
  ReportDefinitionStore::SetDays(definition, first, last);
  definition.accountIndex = 0;
  definition.type = 0;  // by payee: the details name the category
  ReportDefinitionStore::SaveReportDefinition(CKVModel::GetInstance(), definition);
}

HWND ListOf(HWND view) { return GetDlgItem(view, 2); }

int ColumnWidth(HWND list, int column) { return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0)); }

// The columns are counted on the list's header control, since a list view has no message of its
// own for their number.
int ColumnCount(HWND list) {
  return static_cast<int>(SendMessageW(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0));
}

// Measures in the font the list itself uses; with another font the comparison with the column
// widths would mean nothing.
int DrawnWidth(HWND list, const std::u16string& text) {
  return KVTextExtent::Width(list, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)), text);
}

// The parameter names the screen the host is built for and also goes into the picture names, so
// runs for different screens do not overwrite each other.
class ReportDetailsOnScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(ReportDetailsOnScreen, AmountsAndTheirHeadingAreWholeBesideALongCategory) {
  KVViewTestHost host(GetParam());
  host.StandInFor({kAccountsSummaryView});
  host.LoadDataOnly();
  ASSERT_NO_FATAL_FAILURE(AddGroceries());
  host.ShowHome();
  host.Navigate(kHomeReportsCommand);
  ASSERT_EQ(kReportView, host.CurrentView());
  HWND report = ListOf(host.CurrentWindow());
  // All the transactions share one payee, so row 0 is the only line and must lead to all 24 of
  // them.
  ASSERT_EQ(1, host.View<CReportView>()->LineCount()) << "the one payee";
  ASSERT_NO_FATAL_FAILURE(KVViewTestHost::SelectRow(report, 0));
  KVViewTestHost::Key(VK_RETURN);
  ASSERT_EQ(kReportDetailsView, host.CurrentView());
  const CReportDetailsView& view = *CReportDetailsView::PeekInstance();
  HWND list = view.ListWindow();
  ASSERT_EQ(kLines, view.LineCount());
  const int columns = ColumnCount(list);
  ASSERT_EQ(6, columns) << "status, category icon, date, type, category, amount";
  const int amount = ColumnWidth(list, 5);
  EXPECT_EQ(u"Amount", KVViewTestHost::HeadingText(list, 5));
  EXPECT_GE(amount, DrawnWidth(list, u"Amount") + 2 * 3) << "the heading cut";
  int cut = 0;
  // Counts the rows that are too narrow, so one message tells how many are cut. The left inset is
  // part of the need: a text 46 wide in a column of 50 is cut, as 46 + 5 = 51.
  for (int line = 0; line < view.LineCount(); ++line)
    cut += amount < DrawnWidth(list, view.Lines().At(line)->amount) + kTextInset ? 1 : 0;
  EXPECT_EQ(0, cut) << "amounts cut in a column of " << amount;
  EXPECT_NO_FATAL_FAILURE(kv_test::ExpectAmountFirstColumnsFit(list, "report details"));
  host.KeepPictureOnFailure(std::string("report-details-") + GetParam());
  // Pictures are written only when the variable is set; its value is the folder they go to.
  if (const char* shots = std::getenv("KORAVEL_TEST_SHOTS"))
    platform::headless::WriteScreenPng(std::string(shots) + "/report-details-" + GetParam() + ".png");
}

INSTANTIATE_TEST_SUITE_P(FourScreens, ReportDetailsOnScreen, ::testing::ValuesIn(kv_test::kKitScreens));

}  // namespace
