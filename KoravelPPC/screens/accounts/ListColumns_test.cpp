// Every list view at the four screen sizes, on widths kept at another
// size, with rows enough for a scroll bar and an amount of
// 99,999,999,999.99: its columns fit the list (KVListColumnsCheck).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/CFiAccountsList.h"
#include "model/CFiList.h"
#include "model/CKVCategoryList.h"
#include "model/CKVPayeeList.h"
#include "model/CScheduledItem.h"
#include "model/CScheduledList.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "model/ReportDefinitionStore.h"
#include "screens/KVSettingsRecords.h"
#include "screens/accounts/CReconcileSetupView.h"
#include "screens/accounts/CStatementsReportView.h"
#include "screens/lists/CCommonAddEditView.h"
#include "screens/online/COnlineSetupView.h"
#include "screens/planning/CBudgetPreferencesView.h"
#include "testing/KVKitScreens.h"
#include "testing/KVListColumnsCheck.h"
#include "testing/KVViewTestHost.h"

namespace {

using kv_test::KVViewTestHost;
namespace pt = platform::headless;

// Drives the program's views through a test host and checks that list columns and headings fit.
// The first suite fills an account, the budgets, the scheduled items and the bank list, stores
// column widths unsuited to the screen, and only then shows the home view. It walks the kListViews
// table in one running host, so what an entry changes is still there for those after it, and goes
// back to the accounts summary between entries. The second suite adds at most two scheduled items
// to the host's data and measures the headings instead.
constexpr std::int64_t kLargest = 9'999'999'999'999;  // 99,999,999,999.99
// Transactions, scheduled items, banks and listed accounts all take their number from here, so
// lowering it can fail the scroll bar check on the taller screens.
constexpr int kRows = 30;
constexpr int kAccount = 0;  // the one the report reads
constexpr char kFirstPayee[] = "Allied Harbor Bank";
constexpr char kDetailsPayee[] = "Ash Harbor Bank";  // the report's second line

struct StoredWidths {
  const char16_t* value;
  int count;
};

// Every kept width value of the lists, with the register's of the account.
const StoredWidths kStoredWidths[] = {
    {u"AccountColumnWidth", 2},         {u"reportsPayeeColumnWidth", 3},  {u"budgetPayeeColumnWidth", 5},
    {u"editScheTransColumnWidth", 3},   {u"editUpcommTransColumnWidth", 3}, {u"editCurrencyColumnWidth", 3},
    {u"editTransTypeColumnWidth", 2},   {u"splitTransColumnWidth", 4},    {u"American ExpressColumnWidth", 10},
};

// Widths as a person keeps them on the other size, one way a screen: wide
// ones on the small screens, narrow ones on the large ones, the last
// column (an amount in most lists) kept wide on the square ones and the
// first dragged to nothing at 480x640.
std::vector<std::int32_t> KeptAtOtherSize(int count, const std::string& screen) {
  // The name's text decides: a leading 240 means small, an x240 or x480 in it means square. With
  // three columns, 240x240 gives 30, 30, 300 and 480x640 gives 0, 30, 172.
  const bool small = screen.rfind("240", 0) == 0;
  const bool square = screen.find("x240") != std::string::npos || screen.find("x480") != std::string::npos;
  std::vector<std::int32_t> widths(static_cast<std::size_t>(count), small && !square ? 300 : 30);
  // With one column the first and the last are the same, and with none front() and back() would be
  // undefined, so the plain fill is returned.
  if (count < 2) return widths;
  if (square) widths.back() = small ? 300 : 172;
  if (!small && !square) {
    widths.front() = 0;
    widths.back() = 172;
  }
  return widths;
}

// Counts back from the present moment, 86400 seconds to a day, and keeps the time of day. A
// negative daysBack gives a date ahead: Today(-2) is two days from now.
PalmDateTime Today(int daysBack) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return SystemTimeToPalmDateTime(now) - static_cast<PalmDateTime>(daysBack) * 86400;
}

// The largest amount split into lines enough for the split list's bar.
CSplitArray LargestSplit(ItemUid category) {
  CSplitArray splits;
  for (int line = 0; line < CSplitArray::kLineCount; ++line) {
    splits[line].category = category;
    // The first line takes what the others leave, so the lines add up to kLargest exactly: with n
    // lines, n - 1 of them hold 1.00 and the first holds kLargest less (n - 1) * 100.
    splits[line].amount = line == 0 ? kLargest - (CSplitArray::kLineCount - 1) * 100 : 100;
    splits[line].memo = "Harbor Federal Bank weekly shop";
  }
  return splits;
}

// Every payee's transactions this week: the report's period.
void ReportThisWeek() {
  // Works on a copy of the stored definition, so fields not set here keep their values when it is
  // saved back. The range from seven days ago to today takes in the transactions AddData dates
  // zero to four days back.
  ReportDefinition definition = *ReportDefinitionStore::GetReportDefinition(CKVModel::GetInstance());
  SYSTEMTIME first{}, last{};
  PalmDateTimeToSystemTime(Today(7), first);
  PalmDateTimeToSystemTime(Today(0), last);
  ReportDefinitionStore::SetDays(definition, first, last);
  definition.accountIndex = kAccount;
  definition.type = 0;  // by payee
  ReportDefinitionStore::SaveReportDefinition(CKVModel::GetInstance(), definition);
}

// Runs before the home view is shown, so views find both the rows and the stored widths when they
// open. Its ASSERT checks return from this function alone; the test wraps the call in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void AddData(const std::string& screen) {
  CKVAccount* account = KVViewTestHost::Data().GetAccount(kAccount);
  ASSERT_NE(nullptr, account);
  CKVPayeeList* payees = nullptr;
  KVViewTestHost::Data().GetPayeeList(&payees);
  CScheduledList* scheduled = nullptr;
  KVViewTestHost::Data().GetScheduledList(&scheduled);
  CKVCategoryList* categories = nullptr;
  KVViewTestHost::Data().GetCategoryList(&categories);
  ASSERT_TRUE(payees != nullptr && scheduled != nullptr && categories != nullptr);
  const CKVNamedItem* groceries = categories->FindByName("Groceries");
  ASSERT_NE(nullptr, groceries);
  for (int row = 0; row < kRows; ++row) {
    // The number makes each payee a different one, so lists by payee get a row for each instead of
    // one summed line.
    const std::string payee = "Harbor Federal Bank " + std::to_string(row);
    auto* t = new CTransaction();
    t->SetDate(Today(row % 5));
    t->SetTypeId(row % 2 ? kWithdrawalTypeUid : kDepositTypeUid);
    // Row 3 alone gets the largest amount in this loop, as transaction, budget and scheduled item.
    // The others stay small: row 4 gets 1254, which is 12.54.
    t->SetAmount(row == 3 ? kLargest : 1250 + row);
    t->SetPayee(payee.c_str());
    t->SetStatus(CTransaction::kUncleared);
    t->SetCategoryId(groceries->GetUid());
    if (row == 3) t->SetSplits(LargestSplit(groceries->GetUid()));
    ASSERT_EQ(0, account->AddTransaction(t));
    payees->SetBudgetAmount(payee.c_str(), row == 3 ? kLargest : 5000);
    auto* item = new CScheduledItem();
    item->SetPayee(payee.c_str());
    item->SetFrequency(1);
    item->SetAmount(row == 3 ? kLargest : 1000);
    item->SetTypeId(kWithdrawalTypeUid);
    // Row 0 falls due tomorrow, row 5 in six days, and row 6 starts the cycle again, so no item is
    // due at once.
    item->SetNextDate(Today(-1 - row % 6));  // due soon, not yet
    item->SetRemainingCount(CScheduledItem::kNoLimit);
    item->SetAccountId(account->GetId());
    scheduled->Add(item);
  }
  // The report's second line by name holds the largest amount among rows
  // enough for the details' scroll bar; the first has one row.
  for (int row = 0; row <= kRows; ++row) {
    auto* t = new CTransaction();
    t->SetDate(Today(row % 5));
    t->SetTypeId(kWithdrawalTypeUid);
    t->SetAmount(row == 1 ? kLargest : 100 + row);
    // The loop runs one round more than kRows: rounds 0 to 29 go to kDetailsPayee and round 30
    // alone to kFirstPayee.
    t->SetPayee(row == kRows ? kFirstPayee : kDetailsPayee);
    t->SetCategoryId(groceries->GetUid());
    ASSERT_EQ(0, account->AddTransaction(t));
  }
  for (int bank = 0; bank < kRows; ++bank)
    KVViewTestHost::Data().GetFiList().OnAddFi(100 + bank, ("Harbor Federal Bank " + std::to_string(bank)).c_str());
  // Comes after the last AddTransaction, so the balances count the rows added above.
  account->RecalcBalances();
  ReportThisWeek();
  CKVPreferences* settings = KVSettingsRecords::Current();
  ASSERT_NE(nullptr, settings);
  ASSERT_EQ(0, settings->OpenAccountKey(account->GetName()));
  ASSERT_TRUE(settings->SetBalanceColumn(true));
  for (const StoredWidths& stored : kStoredWidths) {
    const std::vector<std::int32_t> widths = KeptAtOtherSize(stored.count, screen);
    ASSERT_TRUE(settings->SetColumnWidths(stored.value, widths.data(), widths.size()));
  }
}

// The list of the current view: its first list view.
HWND CurrentList(const KVViewTestHost& host) {
  // The result travels through the LPARAM, because a lambda that captures could not be passed as
  // the callback. It stays null when the view has no list view.
  HWND found = nullptr;
  EnumChildWindows(
      host.CurrentWindow(),
      [](HWND child, LPARAM result) -> BOOL {
        WCHAR name[33] = {};
        GetClassNameW(child, name, 32);
        // The comparison ignores case. TRUE asks for the next child and FALSE ends the search, so
        // the first match is the one kept.
        if (lstrcmpiW(name, u"SysListView32") != 0) return TRUE;
        *reinterpret_cast<HWND*>(result) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Each list view, reached from the accounts summary as a person reaches it,
// and whether the data gives it rows enough for a scroll bar.
struct ListView {
  // Goes into the failure trace and the picture's file name, so it has to differ between entries:
  // the two budget entries share a view but not a name.
  const char* name;
  ViewId view;
  std::function<void(KVViewTestHost&)> open;
  // Entries that give only three values are expected to bring a scroll bar and take the ordinary
  // column check.
  bool scrolls = true;
  bool amountFirst = false;  // the details' own widths (ExpectAmountFirstColumnsFit)
};

void OpenRegister(KVViewTestHost& host) {
  // The event carries no account, so the model's current index is set before it is sent.
  CKVModel::GetInstance().SetCurrentAccountIndex(kAccount);
  host.Navigate(kOpenAccountEvent);
}

// The transaction of the largest amount, opened from the register.
void OpenLargestTransaction(KVViewTestHost& host) {
  OpenRegister(host);
  RegisterListPane& pane = CStatementsReportView::PeekInstance()->Pane();
  // Searches the rows in the pane's order, since the edit event is given a row's position and not
  // a transaction's id. With no match the index ends at RowCount() and the ASSERT_LT below fails.
  int largest = 0;
  while (largest < pane.RowCount() && pane.Rows().Transaction(largest)->GetAmount() != kLargest) ++largest;
  ASSERT_LT(largest, pane.RowCount());
  // The register goes, and its pane with it.
  host.Navigate(kEditTransactionEvent, largest);
  ASSERT_EQ(kEditTransactionView, host.CurrentView());
}

void OpenOnlineSetup(KVViewTestHost& host) {
  OpenRegister(host);
  host.Navigate(kRegisterAccountInfoCommand);
  host.Navigate(kAccountInfoOnlineCommand, COnlineSetupView::kSwitchedOn);
  ASSERT_EQ(kOnlineSetupView, host.CurrentView());
}

// The accounts a bank lists for the customer.
CFiAccountsList* ListedAccounts() {
  // Makes accounts numbered 100000 to 1000029, checking and savings by turns. The pointer is
  // passed on inside an event's LPARAM, so the object must outlive this function and is made on
  // the heap.
  auto* accounts = new CFiAccountsList();
  for (int row = 0; row < kRows; ++row)
    accounts->OnBankAccount("123456789", ("10000" + std::to_string(row)).c_str(), row % 2 ? "SAVINGS" : "CHECKING");
  return accounts;
}

// Budget, Actual and Difference: the last box ticked in Budget Preferences.
void TurnDifferenceOn(KVViewTestHost& host) {
  host.Command(kBudgetPreferenceCommand);
  ASSERT_EQ(kBudgetPreferencesView, host.CurrentView());
  HWND difference = CBudgetPreferencesView::PeekInstance()->CheckBox(2);
  // The tap toggles the box, so it must start unticked; otherwise the tap would switch the column
  // off and the list would be measured without it.
  ASSERT_EQ(BST_UNCHECKED, SendMessageW(difference, BM_GETCHECK, 0, 0));
  KVViewTestHost::TapControl(difference);
  ASSERT_EQ(BST_CHECKED, SendMessageW(difference, BM_GETCHECK, 0, 0));
  host.Command(kFormDoneCommand);
  ASSERT_EQ(kBudgetView, host.CurrentView());
}

// Order matters where an entry leaves a setting behind: plain budgets comes before the entry that
// ticks the Difference box. An ASSERT inside a lambda leaves only that lambda, so the test loop
// checks for failures again once open returns.
const ListView kListViews[] = {
    {"home", kAccountsSummaryView, [](KVViewTestHost&) {}, false},
    {"register", kRegisterView, OpenRegister},
    {"reconcile", kReconcileView,
     [](KVViewTestHost& host) {
       OpenRegister(host);
       host.Navigate(kRegisterReconcileCommand);
       // The instance is asked for after the navigation that brings the setup view up, and the
       // reference is not used again once Continue leaves that view.
       CReconcileSetupView& setup = *CReconcileSetupView::PeekInstance();
       KVViewTestHost::SetText(setup.GetField(kEndingBalanceField), u"150.00");
       host.Command(kReconcileSetupContinueCommand);
     }},
    {"report", kReportView, [](KVViewTestHost& host) { host.Navigate(kHomeReportsCommand); }},
    {"report details", kReportDetailsView,
     [](KVViewTestHost& host) {
       host.Navigate(kHomeReportsCommand);
       // The second line: its rows bring the scroll bar, the first's do not.
       ASSERT_NO_FATAL_FAILURE(KVViewTestHost::SelectRow(CurrentList(host), 1));
       // Return opens the chosen line, so the selection must have succeeded first, or another
       // payee's details would be measured.
       KVViewTestHost::Key(VK_RETURN);
     },
     true, true},
    {"split", kSplitTransactionView,
     [](KVViewTestHost& host) {
       OpenLargestTransaction(host);
       host.Navigate(kTxnSplitEvent);
     },
     false},
    {"find results", kFindResultsView,
     [](KVViewTestHost& host) {
       OpenRegister(host);
       host.Command(kRegisterFindCommand);
       ASSERT_EQ(kFindTextView, host.CurrentView());
       // Harbor occurs in the name of every payee AddData uses, so the search has rows enough to
       // scroll.
       ASSERT_NO_FATAL_FAILURE(KVViewTestHost::SetText(CCommonAddEditView::PeekInstance()->GetNameEdit(), u"Harbor"));
       host.Command(kAddEditDoneCommand);
     }},
    {"budgets", kBudgetView, [](KVViewTestHost& host) { host.Navigate(kHomeBudgetsCommand); }},
    {"budgets with difference", kBudgetView,
     [](KVViewTestHost& host) {
       host.Navigate(kHomeBudgetsCommand);
       ASSERT_NO_FATAL_FAILURE(TurnDifferenceOn(host));
     }},
    {"scheduled", kScheduledTransactionsView, [](KVViewTestHost& host) { host.Navigate(kHomeEditScheduledCommand); }},
    {"upcoming", kUpcomingTransactionsView, [](KVViewTestHost& host) { host.Navigate(kHomeUpcomingCommand); }},
    {"edit accounts", kEditAccountsView, [](KVViewTestHost& host) { host.Navigate(kHomeEditAccountsCommand); },
     false},
    {"select bank", kSelectBankView,
     [](KVViewTestHost& host) {
       OpenOnlineSetup(host);
       host.Navigate(kOnlineSetupSelectBankCommand);
     }},
    {"select account", kSelectAccountView,
     [](KVViewTestHost& host) {
       OpenOnlineSetup(host);
       host.Navigate(kOnlineSetupAccountsListed, reinterpret_cast<LPARAM>(ListedAccounts()));
     }},
    {"payees", kEditPayeesView, [](KVViewTestHost& host) { host.Navigate(kHomeEditPayeesCommand); }},
    {"categories", kEditCategoriesView, [](KVViewTestHost& host) { host.Navigate(kHomeEditCategoriesCommand); }},
    {"classes", kEditClassesView, [](KVViewTestHost& host) { host.Navigate(kHomeEditClassesCommand); }, false},
    {"currencies", kEditCurrenciesView, [](KVViewTestHost& host) { host.Navigate(kHomeEditCurrenciesCommand); },
     false},
    {"transaction types", kEditTransactionTypesView,
     [](KVViewTestHost& host) { host.Navigate(kHomeEditTransactionTypesCommand); }, false},
};

class ListColumns : public ::testing::TestWithParam<const char*> {};

TEST_P(ListColumns, FitEveryListOnWidthsKeptAtAnotherSize) {
  const std::string screen = GetParam();
  KVViewTestHost host(screen);
  host.LoadDataOnly();
  ASSERT_NO_FATAL_FAILURE(AddData(screen));
  host.ShowHome();
  for (const ListView& list : kListViews) {
    SCOPED_TRACE(list.name);
    ASSERT_NO_FATAL_FAILURE(list.open(host));
    ASSERT_EQ(list.view, host.CurrentView());
    HWND window = CurrentList(host);
    ASSERT_NE(nullptr, window);
    const KVReportList* kit = KVReportList::Of(window);
    ASSERT_NE(nullptr, kit);
    // An empty list would say little about whether texts fit their columns, so rows are required
    // before the widths are judged.
    EXPECT_LT(0, kit->RowCount());
    if (list.scrolls) {
      EXPECT_LT(0, kit->ScrollBarWidthFor(kit->RowCount())) << "rows too few for a scroll bar";
    }
    if (list.amountFirst) {
      EXPECT_NO_FATAL_FAILURE(kv_test::ExpectAmountFirstColumnsFit(window, list.name));
    } else {
      // A failure here is noted and the loop goes on, so one run can report several lists. The
      // ASSERT checks around it end the test for this screen, because later entries need the right
      // view to start from.
      EXPECT_NO_FATAL_FAILURE(kv_test::ExpectColumnsFit(window, list.name));
    }
    // With a folder named in this variable a picture of each list is written, whether or not its
    // check passed.
    const char* shots = std::getenv("KORAVEL_TEST_SHOTS");
    if (shots != nullptr)
      pt::WriteScreenPng(std::string(shots) + "/columns-" + list.name + "-" + screen + ".png");
    host.KeepPictureOnFailure(std::string("columns-") + list.name + "-" + screen);
    // Views lie at different depths, so the number of steps back is not fixed. The limit of six
    // keeps a view that will not close from looping for ever; the check after the loop then fails.
    for (int step = 0; step < 6 && host.CurrentView() != kAccountsSummaryView; ++step) host.Back();
    ASSERT_EQ(kAccountsSummaryView, host.CurrentView());
  }
}

INSTANTIATE_TEST_SUITE_P(FourScreens, ListColumns, ::testing::ValuesIn(kv_test::kKitScreens));

// Each heading of the list whole in the list's font; with `equal`, the
// columns alike but for the pixels a division leaves.
void ExpectHeadingsWhole(HWND window, bool equal, const std::string& what) {
  SCOPED_TRACE(what);
  const KVReportList* list = KVReportList::Of(window);
  ASSERT_NE(nullptr, list);
  std::vector<int> widths;
  for (int column = 0; column < list->ColumnCount(); ++column) {
    const std::u16string heading = KVViewTestHost::HeadingText(window, column);
    widths.push_back(list->ColumnWidth(column));
    // The need is the heading's width with a cell's padding added. A need of 60 passes in a column
    // of 60 and fails in one of 59.
    EXPECT_GE(widths.back(), list->TextNeed({heading}, KVReportList::CellPadding()))
        << "column " << column << " cuts \"" << platform::Utf16ToUtf8(heading) << "\"";
  }
  if (equal) {
    // Widths of 79, 79 and 80 pass, as 79 + 2 is at least 80; 77 and 80 do not.
    EXPECT_GE(*std::min_element(widths.begin(), widths.end()) + 2, *std::max_element(widths.begin(), widths.end()))
        << "columns not alike";
  }
  EXPECT_NO_FATAL_FAILURE(kv_test::ExpectColumnsFit(window, what));
}

void KeepShot(const KVViewTestHost& host, const std::string& name) {
  if (const char* shots = std::getenv("KORAVEL_TEST_SHOTS")) pt::WriteScreenPng(std::string(shots) + "/" + name + ".png");
  host.KeepPictureOnFailure(name);
}

// The amount counts hundredths, so 1000 is 10.00. The days are negated because Today counts
// backwards: 2 gives a date two days ahead.
void Schedule(const char* payee, std::int64_t amount, int dueInDays) {
  CScheduledList* scheduled = nullptr;
  KVViewTestHost::Data().GetScheduledList(&scheduled);
  ASSERT_NE(nullptr, scheduled);
  auto* item = new CScheduledItem();
  item->SetPayee(payee);
  item->SetFrequency(5);
  item->SetAmount(amount);
  item->SetTypeId(kWithdrawalTypeUid);
  item->SetNextDate(Today(-dueInDays));
  item->SetRemainingCount(1);
  item->SetAccountId(KVViewTestHost::Data().GetAccount(kAccount)->GetId());
  scheduled->Add(item);
}

class EmptyListColumns : public ::testing::TestWithParam<const char*> {};

// A first day: nothing scheduled, nothing to reconcile, a new split. Every
// heading reads whole and lists without texts share their width alike.
TEST_P(EmptyListColumns, EveryHeadingReadsWholeAndColumnsWithoutTextsShareAlike) {
  const std::string screen = GetParam();
  KVViewTestHost host(screen);
  host.StartOnData();
  host.Command(kHomeUpcomingCommand);
  ASSERT_EQ(kUpcomingTransactionsView, host.CurrentView());
  EXPECT_NO_FATAL_FAILURE(ExpectHeadingsWhole(CurrentList(host), true, "upcoming"));
  KeepShot(host, "empty-upcoming-" + screen);
  host.Back();
  host.Command(kHomeEditScheduledCommand);
  ASSERT_EQ(kScheduledTransactionsView, host.CurrentView());
  EXPECT_NO_FATAL_FAILURE(ExpectHeadingsWhole(CurrentList(host), true, "scheduled"));
  KeepShot(host, "empty-scheduled-" + screen);
  host.Back();

  OpenRegister(host);
  host.Command(kRegisterNewCommand);
  ASSERT_EQ(kNewTransactionView, host.CurrentView());
  host.Navigate(kTxnSplitEvent);
  ASSERT_EQ(kSplitTransactionView, host.CurrentView());
  // The split and reconcile lists are not held to equal columns, so false skips the comparison of
  // narrowest and widest.
  EXPECT_NO_FATAL_FAILURE(ExpectHeadingsWhole(CurrentList(host), false, "new split"));
  KeepShot(host, "empty-split-" + screen);
  // Closing the split may first lead back to the transaction form, so up to three steps are
  // allowed. The register must be showing before the reconcile command is sent.
  for (int step = 0; step < 3 && host.CurrentView() != kRegisterView; ++step) host.Back();
  ASSERT_EQ(kRegisterView, host.CurrentView());

  host.Command(kRegisterReconcileCommand);
  ASSERT_EQ(kReconcileSetupView, host.CurrentView());
  // Continue is pressed with the fields as they came up, unlike the reconcile entry of kListViews,
  // which types an ending balance.
  host.Command(kReconcileSetupContinueCommand);
  ASSERT_EQ(kReconcileView, host.CurrentView());
  EXPECT_NO_FATAL_FAILURE(ExpectHeadingsWhole(CurrentList(host), false, "reconcile"));
  KeepShot(host, "empty-reconcile-" + screen);
}

// Two rows of short texts: the Date and Amount headings still read whole,
// also with the second row chosen.
TEST_P(EmptyListColumns, AShortListKeepsItsHeadingsWhole) {
  const std::string screen = GetParam();
  KVViewTestHost host(screen);
  host.StartOnData();
  ASSERT_NO_FATAL_FAILURE(Schedule("Rent", 1000, 1));
  ASSERT_NO_FATAL_FAILURE(Schedule("Gym", 900, 2));
  host.Command(kHomeUpcomingCommand);
  ASSERT_EQ(kUpcomingTransactionsView, host.CurrentView());
  HWND list = CurrentList(host);
  // Confirms that both items reached the list, since row 1 must exist to be selected.
  ASSERT_EQ(2, KVReportList::Of(list)->RowCount());
  ASSERT_NO_FATAL_FAILURE(KVViewTestHost::SelectRow(list, 1));
  // Without this check the headings could be measured with no row chosen and the test would miss
  // the case it is for.
  EXPECT_EQ(1, KVViewTestHost::HighlightedRow(list));
  EXPECT_NO_FATAL_FAILURE(ExpectHeadingsWhole(list, false, "upcoming"));
  KeepShot(host, "short-upcoming-" + screen);
}

INSTANTIATE_TEST_SUITE_P(FourScreens, EmptyListColumns, ::testing::ValuesIn(kv_test::kKitScreens));

}  // namespace
