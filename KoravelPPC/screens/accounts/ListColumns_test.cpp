// Every list view at the four screen sizes, on widths kept at another
// size, with rows enough for a scroll bar and an amount of
// 99,999,999,999.99: its columns fit the list (KVListColumnsCheck).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/CKVCategoryList.h"
#include "model/CKVPayeeList.h"
#include "model/CScheduledItem.h"
#include "model/CScheduledList.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "screens/KVSettingsRecords.h"
#include "screens/accounts/CReconcileSetupView.h"
#include "testing/KVKitScreens.h"
#include "testing/KVListColumnsCheck.h"
#include "testing/KVViewTestHost.h"

namespace {

using kv_test::KVViewTestHost;
namespace pt = platform::testing;

constexpr std::int64_t kLargest = 9'999'999'999'999;  // 99,999,999,999.99
constexpr int kRows = 30;
constexpr int kAccount = 0;  // the one the report reads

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

// Widths as a person keeps them on the other size: wide ones on the small
// screens, narrow ones (the payee dragged to nothing beside a wide amount)
// on the large ones.
std::vector<std::int32_t> KeptAtOtherSize(int count, bool small) {
  std::vector<std::int32_t> widths(static_cast<std::size_t>(count), small ? 300 : 30);
  if (!small && count > 1) {
    widths[0] = 0;
    widths[static_cast<std::size_t>(count) - 1] = 172;
  }
  return widths;
}

PalmDateTime Today(int daysBack) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return SystemTimeToPalmDateTime(now) - static_cast<PalmDateTime>(daysBack) * 86400;
}

void AddData(bool smallScreen) {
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
    const std::string payee = "Harbor Federal Bank " + std::to_string(row);
    auto* t = new CTransaction();
    t->SetDate(Today(row % 5));
    t->SetTypeId(row % 2 ? kWithdrawalTypeUid : kDepositTypeUid);
    t->SetAmount(row == 3 ? kLargest : 1250 + row);
    t->SetPayee(payee.c_str());
    t->SetStatus(CTransaction::kUncleared);
    t->SetCategoryId(groceries->GetUid());
    ASSERT_EQ(0, account->AddTransaction(t));
    payees->SetBudgetAmount(payee.c_str(), row == 3 ? kLargest : 5000);
    auto* item = new CScheduledItem();
    item->SetPayee(payee.c_str());
    item->SetFrequency(1);
    item->SetAmount(row == 3 ? kLargest : 1000);
    item->SetTypeId(kWithdrawalTypeUid);
    item->SetNextDate(Today(-1 - row % 6));  // due soon, not yet
    item->SetRemainingCount(CScheduledItem::kNoLimit);
    item->SetAccountId(account->GetId());
    scheduled->Add(item);
  }
  account->RecalcBalances();
  CKVPreferences* settings = KVSettingsRecords::Current();
  ASSERT_NE(nullptr, settings);
  ASSERT_EQ(0, settings->OpenAccountKey(account->GetName()));
  ASSERT_TRUE(settings->SetBalanceColumn(true));
  for (const StoredWidths& stored : kStoredWidths) {
    const std::vector<std::int32_t> widths = KeptAtOtherSize(stored.count, smallScreen);
    ASSERT_TRUE(settings->SetColumnWidths(stored.value, widths.data(), widths.size()));
  }
}

// Each list view, reached from the accounts summary as a person reaches it.
struct ListView {
  const char* name;
  ViewId view;
  std::function<void(KVViewTestHost&)> open;
};

void OpenRegister(KVViewTestHost& host) {
  CKVModel::GetInstance().SetCurrentAccountIndex(kAccount);
  host.Navigate(kOpenAccountEvent);
}

const ListView kListViews[] = {
    {"home", kAccountsSummaryView, [](KVViewTestHost&) {}},
    {"register", kRegisterView, OpenRegister},
    {"reconcile", kReconcileView,
     [](KVViewTestHost& host) {
       OpenRegister(host);
       host.Navigate(kRegisterReconcileCommand);
       CReconcileSetupView& setup = *CReconcileSetupView::PeekInstance();
       KVViewTestHost::SetText(setup.GetField(kEndingBalanceField), u"150.00");
       host.Command(kReconcileSetupContinueCommand);
     }},
    {"report", kReportView, [](KVViewTestHost& host) { host.Navigate(kHomeReportsCommand); }},
    {"report details", kReportDetailsView,
     [](KVViewTestHost& host) {
       host.Navigate(kHomeReportsCommand);
       host.Navigate(kReportDetailsEvent, 0);
     }},
    {"budgets", kBudgetView, [](KVViewTestHost& host) { host.Navigate(kHomeBudgetsCommand); }},
    {"scheduled", kScheduledTransactionsView, [](KVViewTestHost& host) { host.Navigate(kHomeEditScheduledCommand); }},
    {"upcoming", kUpcomingTransactionsView, [](KVViewTestHost& host) { host.Navigate(kHomeUpcomingCommand); }},
    {"edit accounts", kEditAccountsView, [](KVViewTestHost& host) { host.Navigate(kHomeEditAccountsCommand); }},
    {"payees", kEditPayeesView, [](KVViewTestHost& host) { host.Navigate(kHomeEditPayeesCommand); }},
    {"categories", kEditCategoriesView, [](KVViewTestHost& host) { host.Navigate(kHomeEditCategoriesCommand); }},
    {"classes", kEditClassesView, [](KVViewTestHost& host) { host.Navigate(kHomeEditClassesCommand); }},
    {"currencies", kEditCurrenciesView, [](KVViewTestHost& host) { host.Navigate(kHomeEditCurrenciesCommand); }},
    {"transaction types", kEditTransactionTypesView,
     [](KVViewTestHost& host) { host.Navigate(kHomeEditTransactionTypesCommand); }},
};

// The list of the current view: its first list view.
HWND CurrentList(const KVViewTestHost& host) {
  HWND found = nullptr;
  EnumChildWindows(
      host.CurrentWindow(),
      [](HWND child, LPARAM result) -> BOOL {
        WCHAR name[33] = {};
        GetClassNameW(child, name, 32);
        if (lstrcmpiW(name, u"SysListView32") != 0) return TRUE;
        *reinterpret_cast<HWND*>(result) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

class ListColumns : public ::testing::TestWithParam<const char*> {};

TEST_P(ListColumns, FitEveryListOnWidthsKeptAtAnotherSize) {
  const std::string screen = GetParam();
  KVViewTestHost host(screen);
  host.LoadDataOnly();
  ASSERT_NO_FATAL_FAILURE(AddData(screen.rfind("240", 0) == 0));
  host.ShowHome();
  for (const ListView& list : kListViews) {
    SCOPED_TRACE(list.name);
    list.open(host);
    ASSERT_EQ(list.view, host.CurrentView());
    HWND window = CurrentList(host);
    ASSERT_NE(nullptr, window);
    EXPECT_NO_FATAL_FAILURE(kv_test::ExpectColumnsFit(window, list.name));
    const char* shots = std::getenv("KORAVEL_TEST_SHOTS");
    if (shots != nullptr)
      pt::WriteScreenPng(std::string(shots) + "/columns-" + list.name + "-" + screen + ".png");
    host.KeepPictureOnFailure(std::string("columns-") + list.name + "-" + screen);
    for (int step = 0; step < 4 && host.CurrentView() != kAccountsSummaryView; ++step) host.Back();
    ASSERT_EQ(kAccountsSummaryView, host.CurrentView());
  }
}

INSTANTIATE_TEST_SUITE_P(FourScreens, ListColumns, ::testing::ValuesIn(kv_test::kKitScreens));

}  // namespace
