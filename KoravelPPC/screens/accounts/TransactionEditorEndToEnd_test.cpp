// The transaction editor of the built program, from the register of the
// default Checking account at both screen sizes: a new transaction from the
// plus button with a memo of two lines, the details, and the transaction
// moved to Visa by the account selector; then what the account files hold
// once the program has ended.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryList.h"
#include "model/CKVModel.h"
#include "model/CKVPayeeList.h"
#include "model/CKVPreferences.h"
#include "model/CScheduledList.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "model/ReportDefinitionStore.h"
#include "model/ViewSettingRecord.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/EndToEndEditorTrips.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;

constexpr int kCheckingRow = 1;  // the accounts summary lists the accounts by name
constexpr int kSavingsRow = 3;
constexpr int kVisaIndex = 4;
constexpr int kAmountField = 1208;
constexpr int kCategoryField = 1209;
constexpr int kPayeeField = 1204;
constexpr int kAccountField = 1201;

class TransactionEditorEndToEndTest : public ::testing::TestWithParam<TestScreen> {
 protected:
  static void TapFirstRow(const Koravel& program) {
    std::optional<Box> header = FindWindow(program.Tree(), "SysHeader32 ");
    ASSERT_TRUE(header.has_value());
    ASSERT_TRUE(program.Tap(header->x(), header->bottom + (header->bottom - header->top) / 2));
    ASSERT_TRUE(program.WaitForWindow("EditTransactionsView \"")) << program.Tree();
  }
  static void Keys(const Koravel& program, const std::string& key, int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(program.Do("key " + key));
  }
  static std::vector<std::string> Rows(const Koravel& program) { return ListRows(program); }
  std::string Shot(const std::string& name) const { return name + "-" + std::to_string(GetParam().width); }

  platform::test::ScopedDeviceRoot root_;
};

TEST_P(TransactionEditorEndToEndTest, NewDetailsAndMovedToAnotherAccountReachTheFiles) {
  {
    Koravel program(GetParam().screen);
    ASSERT_TRUE(program.WaitUntilUp());
    ASSERT_NO_FATAL_FAILURE(OpenAccount(program, kCheckingRow));
    ASSERT_NO_FATAL_FAILURE(TapPlus(program));
    // Dated now, the check number one above the account's last; the date
    // has the focus. Down leads to the payee, type, check number, amount.
    std::string tree = program.Tree();
    EXPECT_NE(std::string::npos, tree.find("SysDateTimePick32 \"\" id=1202")) << tree;
    EXPECT_TRUE(ControlLine(tree, "EDIT", 1207).value_or("").find("EDIT \"1\"") == 0) << tree;
    ASSERT_TRUE(program.Do("key down"));
    ASSERT_TRUE(program.Do("text Grocer"));
    ASSERT_NO_FATAL_FAILURE(Keys(program, "down", 3));
    ASSERT_TRUE(program.Do("text 12.50"));
    ASSERT_NO_FATAL_FAILURE(ChooseInCombo(program, kCategoryField, 2));  // -SPLIT-, then Auto
    ASSERT_EQ("Grocer", WindowText(program.Tree(), "EDIT", kPayeeField).value_or(""));
    // Down from the category scrolls the class and the memo line into view.
    ASSERT_NO_FATAL_FAILURE(Keys(program, "down", 2));
    EXPECT_TRUE(program.Screenshot(Shot("editor-new")).has_value());
    // The memo line opens the memo: two lines.
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_TRUE(program.WaitForWindow("EditMemo \"")) << program.Tree();
    ASSERT_TRUE(program.Do("text Weekly"));
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_TRUE(program.Do("text shop"));
    EXPECT_TRUE(program.Screenshot(Shot("memo")).has_value());
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("EditTransactionsView \"")) << program.Tree();
    // Back in the form: the values typed before, the memo's first line.
    tree = program.Tree();
    EXPECT_EQ("Grocer", WindowText(tree, "EDIT", kPayeeField).value_or(""));
    EXPECT_EQ("12.50", WindowText(tree, "EDIT", kAmountField).value_or(""));
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
    ASSERT_TRUE(WaitUntil([&] { return Rows(program).size() == 1; })) << program.Tree();
    EXPECT_NE(std::string::npos, Rows(program).at(0).find("\"Grocer\" \"$ -12.50 \"")) << program.Tree();

    // A tap on the row edits it; Cancel keeps it and leaves it selected
    // for the details, which Enter closes.
    ASSERT_NO_FATAL_FAILURE(TapFirstRow(program));
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(3, 4));
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("EditTransactionsView \"")) << program.Tree();
    tree = program.Tree();
    EXPECT_TRUE(FindWindow(tree, "STATIC \"Weekly\"").has_value()) << tree;
    EXPECT_TRUE(FindWindow(tree, "STATIC \"12.50\"").has_value()) << tree;
    EXPECT_TRUE(program.Screenshot(Shot("details")).has_value());
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();

    // A tap on the row edits it; Visa in the selector moves it there.
    ASSERT_NO_FATAL_FAILURE(TapFirstRow(program));
    ASSERT_NO_FATAL_FAILURE(ChooseInCombo(program, kAccountField, kVisaIndex - kCheckingRow));
    EXPECT_TRUE(program.Screenshot(Shot("editor-edit")).has_value());
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
    EXPECT_TRUE(WaitUntil([&] { return Rows(program).empty(); })) << program.Tree();

    ASSERT_NO_FATAL_FAILURE(CloseRegisterAndExit(program));
  }
  koravel::RegisterStringTable();
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
  EXPECT_EQ(0, data.GetAccount(kCheckingRow)->GetTransactionCount(0));
  const CKVAccount* visa = data.GetAccount(kVisaIndex);
  ASSERT_STREQ("Visa", visa->GetName());
  ASSERT_EQ(1, visa->GetTransactionCount(0));
  const CTransaction* moved = visa->GetTransaction(0, 0);
  EXPECT_STREQ("Grocer", moved->GetName());
  EXPECT_EQ(1250, moved->GetAmount());
  EXPECT_EQ(kCheckTypeUid, moved->GetTypeId());
  EXPECT_EQ(1u, moved->GetCheckNumber());
  EXPECT_STREQ("Weekly\r\nshop", moved->GetMemo());
}

// Typed texts the files cannot hold, a day past the last they can and an
// amount with a minus sign (the type gives the sign) are refused with a
// message, the form staying as it was; a typed 29 February is kept whatever
// year was shown while the day was typed.
TEST_P(TransactionEditorEndToEndTest, TypedTextsAndDatesAreKeptOrRefusedNeverChanged) {
  // The message box, looked at in its picture, and OK.
  auto refused = [this](const Koravel& program, const std::string& shot) {
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\"")) << program.Tree();
    EXPECT_TRUE(program.Screenshot(Shot(shot)).has_value());
    ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
    ASSERT_TRUE(WaitUntil([&] { return !FindWindow(program.Tree(), "BUTTON \"OK\""); })) << program.Tree();
  };
  {
    Koravel program(GetParam().screen, {"KORAVEL_NOW=2026-03-15 12:00:00"});
    ASSERT_TRUE(program.WaitUntilUp());
    ASSERT_NO_FATAL_FAILURE(OpenAccount(program, kCheckingRow));
    ASSERT_NO_FATAL_FAILURE(TapPlus(program));
    // The date first, month, day and year; then the payee and the amount.
    for (const char* step : {"text 06", "key right", "text 15", "key right", "text 2041", "key down",
                             "text \u6771\u4eac\u30b9\u30c8\u30a2", "key down", "key down", "key down",
                             "text -12.50"})
      ASSERT_TRUE(program.Do(step)) << step;
    // Down to the memo line, whose Enter would leave for the memo: the
    // payee is refused first, then the date, each taking the focus.
    ASSERT_NO_FATAL_FAILURE(Keys(program, "down", 3));
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_NO_FATAL_FAILURE(refused(program, "payee-refused"));
    EXPECT_EQ("\u6771\u4eac\u30b9\u30c8\u30a2", WindowText(program.Tree(), "EDIT", kPayeeField).value_or(""));
    ASSERT_NO_FATAL_FAILURE(Keys(program, "backspace", 5));
    ASSERT_TRUE(program.Do("text Tokyo Store"));
    ASSERT_NO_FATAL_FAILURE(Keys(program, "down", 6));
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_NO_FATAL_FAILURE(refused(program, "date-refused"));
    // The picker has the focus, its year chosen.
    for (const char* step : {"key left", "key left", "text 02", "key right", "text 29", "key right", "text 2028"})
      ASSERT_TRUE(program.Do(step)) << step;
    ASSERT_NO_FATAL_FAILURE(Keys(program, "down", 7));
    ASSERT_TRUE(program.Do("key enter"));
    // The amount last: the memo does not open, and what was typed stays,
    // the amount in sight with the focus.
    ASSERT_NO_FATAL_FAILURE(refused(program, "amount-refused"));
    std::string tree = program.Tree();
    ASSERT_FALSE(FindWindow(tree, "EditMemo \"")) << tree;
    EXPECT_EQ("Tokyo Store", WindowText(tree, "EDIT", kPayeeField).value_or(""));
    EXPECT_NE(std::string::npos, ControlLine(tree, "EDIT", kAmountField).value_or("").find(" focused")) << tree;
    EXPECT_TRUE(EditorTrips::FocusInSight(tree)) << tree;
    for (const char* step : {"key home", "key delete", "key down", "key down", "key down", "key enter"})
      ASSERT_TRUE(program.Do(step)) << step;
    ASSERT_TRUE(program.WaitForWindow("EditMemo \"")) << program.Tree();
    ASSERT_TRUE(program.Do("text \u65e5\u672c\u8a9e"));
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(refused(program, "memo-refused"));
    EXPECT_TRUE(FindWindow(program.Tree(), "EditMemo \"")) << program.Tree();
    ASSERT_NO_FATAL_FAILURE(Keys(program, "backspace", 3));
    ASSERT_TRUE(program.Do("text Weekly"));
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("EditTransactionsView \"")) << program.Tree();
    EXPECT_TRUE(program.Screenshot(Shot("editor-typed")).has_value());
    ASSERT_NO_FATAL_FAILURE(DoneToOneRowAndExit(program, "\"Tokyo Store\""));
  }
  koravel::RegisterStringTable();
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
  const CKVAccount* checking = data.GetAccount(kCheckingRow);
  ASSERT_EQ(1, checking->GetTransactionCount(0));
  const CTransaction* typed = checking->GetTransaction(0, 0);
  EXPECT_STREQ("Tokyo Store", typed->GetName());
  EXPECT_STREQ("Weekly", typed->GetMemo());
  EXPECT_EQ(1250, typed->GetAmount());
  PalmDateTimeFields date{};
  PalmDateTimeToFields(typed->GetDate(), date);
  EXPECT_EQ((std::vector<int>{2028, 2, 29}), (std::vector<int>{date.year, date.month, date.day}));
  CKVPayeeList* payees = nullptr;
  data.GetPayeeList(&payees);
  for (int i = 0; const CKVItem* payee = payees->GetAt(i); ++i) EXPECT_STRNE("?????", payee->GetName());
}

// ---------------------------------------------------------------------
// Every editing mode on an item other than the first, through each view
// the editor opens and back: the form still shows that item, and Done
// stores what was typed on the way into it alone.

const std::string kApril = "KORAVEL_NOW=2026-04-15 12:00:00";

PalmDateTime Day(WORD month, WORD day) {
  SYSTEMTIME time{};
  time.wYear = 2026, time.wMonth = month, time.wDay = day, time.wHour = 12;
  return SystemTimeToPalmDateTime(time);
}

class SubViewTripsEndToEndTest : public ::testing::TestWithParam<TestScreen> {
 protected:
  // Checking holds five March groceries; two monthly series; March
  // reported and budgeted by category.
  void SetUp() override {
    CKVModel model;
    ASSERT_NO_FATAL_FAILURE(OpenDefaultData(model, GetParam().screen));
    CKVAccountList& data = *model.GetAccountList();
    CKVCategoryList* categories = nullptr;
    data.GetCategoryList(&categories);
    ItemUid groceries{};
    categories->FindOrAddByText(&groceries, "Groceries", true);
    categories->SetBudget(groceries, -10000);
    CKVAccount& checking = *data.GetAccount(kCheckingRow);
    const char* payees[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
    for (WORD i = 0; i < 5; ++i) Add(checking, Day(3, 10 + i), payees[i], groceries);
    CScheduledList* scheduled = nullptr;
    data.GetScheduledList(&scheduled);
    for (const char* payee : {"Rent", "Gym"}) {
      auto* item = new CScheduledItem();
      item->SetPayee(payee);
      item->SetTypeId(kWithdrawalTypeUid);
      item->SetAmount(5000);
      item->SetFrequency(5);
      item->SetNextDate(Day(5, 1));
      item->SetRemainingCount(CScheduledItem::kNoLimit);
      item->SetAccountId(checking.GetId());
      scheduled->Add(item);
    }
    // Savings holds two waiting downloads, not offered for review on opening.
    CKVAccount& savings = *data.GetAccount(kSavingsRow);
    for (const char* payee : {"Foxtrot", "Golf"}) {
      CTransaction* download = Add(savings, Day(4, 1), payee, groceries);
      download->SetOrigin(CTransaction::kWaiting);
      download->SetFitId(payee);
    }
    savings.SetReviewPrompt(5, false);  // downloads
    ReportDefinition march{};
    march.type = 1;
    march.datePreset = 8;
    march.accountIndex = -1;
    SYSTEMTIME first{}, last{};
    first.wYear = last.wYear = 2026, first.wMonth = last.wMonth = 3, first.wDay = 1, last.wDay = 31;
    ReportDefinitionStore::SetDays(march, first, last);
    ReportDefinitionStore::SaveReportDefinition(model, march);
    ViewSettingRecord budgets = ViewSettingRecord::BudgetDefaults(RGB(255, 255, 255));
    budgets.by = 1;  // last month, by category
    ASSERT_TRUE(model.GetSettings()->SetBudgetSetting(budgets));
    ASSERT_EQ(0, model.SaveData());
  }
  static CTransaction* Add(CKVAccount& account, PalmDateTime date, const char* payee, const ItemUid& category) {
    auto* t = new CTransaction();
    t->SetDate(date);
    t->SetTypeId(kWithdrawalTypeUid);
    t->SetAmount(1000 + 100 * account.GetTransactionCount(0));
    t->SetPayee(payee);
    t->SetCategoryId(category);
    account.InsertTransaction(t);
    return t;
  }

  Koravel& Program() { return *program_; }
  void Wait(const std::string& windowClass) {
    ASSERT_TRUE(Program().WaitForWindow(windowClass + " \"")) << windowClass << "\n" << Program().Tree();
  }
  void Menu(int item, int items) {
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(item, items));
  }
  void TapRow(int row) {
    std::optional<Box> point = RowPoint(Program().Tree(), row);
    ASSERT_TRUE(point && Program().Tap(point->x(), point->y())) << Program().Tree();
  }
  // A tap opens a row that was selected already; Enter opens the one it selected.
  void OpenRow(int row, const std::string& windowClass) {
    ASSERT_NO_FATAL_FAILURE(TapRow(row));
    if (!FindWindow(Program().Tree(), windowClass + " \"")) {
      ASSERT_TRUE(Program().Do("key enter"));
    }
    ASSERT_NO_FATAL_FAILURE(Wait(windowClass));
  }
  void HoldRow(int row) {
    std::optional<Box> point = RowPoint(Program().Tree(), row);
    ASSERT_TRUE(point && Program().Do("hold " + std::to_string(point->x()) + " " + std::to_string(point->y())))
        << Program().Tree();
  }
  // Which of the payees the list row shows.
  std::string PayeeInRow(int row, const std::vector<std::string>& payees) {
    const std::vector<std::string> rows = ListRows(Program());
    if (row >= static_cast<int>(rows.size())) return "";
    for (const std::string& payee : payees)
      if (rows[static_cast<std::size_t>(row)].find("\"" + payee + "\"") != std::string::npos) return payee;
    return "";
  }
  // About, Accounts, Settings, List, Exit; then the item of the sub-menu.
  void HomeMenu(int item, int subItem, int subItems, const std::vector<int>& separators = {}) {
    ASSERT_NO_FATAL_FAILURE(Menu(item, 5));
    ASSERT_TRUE(Program().ChooseMenuEntry(subItem, subItems, separators));
  }

  void EveryTripKeeps(const std::string& payee, bool scheduled, const std::string& memo,
                      const std::string& opener) {
    ASSERT_NO_FATAL_FAILURE(EditorTrips(Program()).KeepThroughEveryTrip(payee, scheduled, memo, opener));
  }
  std::string OpenedPayee() { return EditorTrips(Program()).OpenedPayee(); }

  platform::test::ScopedDeviceRoot root_;
  std::optional<Koravel> program_;
};

TEST_P(SubViewTripsEndToEndTest, EachModeKeepsItsItemThroughEveryViewItOpens) {
  const std::vector<std::string> groceries = {"Alpha", "Bravo"};
  const std::vector<std::string> downloads = {"Foxtrot", "Golf"};
  std::string reported, budgeted;
  {
    program_.emplace(GetParam().screen, std::vector<std::string>{kApril});
    ASSERT_TRUE(Program().WaitUntilUp());
    // The register's second row.
    ASSERT_NO_FATAL_FAILURE(OpenAccount(Program(), kCheckingRow));
    ASSERT_EQ("Bravo", PayeeInRow(1, groceries)) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(OpenRow(1, "EditTransactionsView"));
    ASSERT_NO_FATAL_FAILURE(EveryTripKeeps("Bravo", false, "register", "StatementsReport"));
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(4, 5));  // Close
    ASSERT_TRUE(Program().WaitUntilUp());

    // The second scheduled transaction.
    ASSERT_NO_FATAL_FAILURE(HomeMenu(3, 5, 6));  // List, Scheduled Transactions
    ASSERT_NO_FATAL_FAILURE(Wait("ScheduledTransactions"));
    ASSERT_NO_FATAL_FAILURE(TapRow(1));
    ASSERT_NO_FATAL_FAILURE(Menu(1, 3));  // New, Edit, Delete
    ASSERT_NO_FATAL_FAILURE(EveryTripKeeps("Gym", true, "scheduled", "ScheduledTransactions"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_TRUE(Program().WaitUntilUp());

    // The second transaction of the groceries' report row.
    ASSERT_NO_FATAL_FAILURE(HomeMenu(1, 4, 7, {3}));  // Accounts, Reports
    ASSERT_NO_FATAL_FAILURE(Wait("ReportView"));
    ASSERT_NO_FATAL_FAILURE(TapRow(0));
    ASSERT_TRUE(Program().Do("key enter"));
    ASSERT_NO_FATAL_FAILURE(Wait("ReportsDetailView"));
    ASSERT_NO_FATAL_FAILURE(HoldRow(1));
    reported = OpenedPayee();
    ASSERT_TRUE(reported != "" && reported != "Alpha") << reported;
    ASSERT_NO_FATAL_FAILURE(EveryTripKeeps(reported, false, "report", "ReportsDetailView"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(Wait("ReportView"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_TRUE(Program().WaitUntilUp());

    // The second transaction of the groceries' budget row.
    ASSERT_NO_FATAL_FAILURE(HomeMenu(1, 5, 7, {3}));  // Accounts, Budgets
    ASSERT_NO_FATAL_FAILURE(Wait("BudgetView"));
    std::optional<Box> header = FindWindow(Program().Tree(), "SysHeader32 ");
    std::optional<Box> row = RowPoint(Program().Tree(), 0);
    ASSERT_TRUE(header && row && Program().Tap(header->right - 10, row->y()));
    ASSERT_NO_FATAL_FAILURE(Wait("ReportsDetailView"));
    ASSERT_NO_FATAL_FAILURE(HoldRow(1));
    budgeted = OpenedPayee();
    ASSERT_TRUE(budgeted != "" && budgeted != "Alpha" && budgeted != reported) << budgeted;
    ASSERT_NO_FATAL_FAILURE(EveryTripKeeps(budgeted, false, "budget", "ReportsDetailView"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(Wait("BudgetView"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_TRUE(Program().WaitUntilUp());

    // The second download of Savings, from its review: Edit, and back
    // there at the same entry.
    ASSERT_NO_FATAL_FAILURE(OpenAccount(Program(), kSavingsRow));
    ASSERT_EQ("Golf", PayeeInRow(1, downloads)) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(TapRow(1));
    ASSERT_NO_FATAL_FAILURE(Wait("ReviewTransaction"));
    ASSERT_TRUE(FindWindow(Program().Tree(), "STATIC \" 2 of 2 \"")) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Menu(2, 6));  // Accept All, Change Match, Edit, Next, Prev, Close
    ASSERT_NO_FATAL_FAILURE(EveryTripKeeps("Golf", false, "review", "ReviewTransaction"));
    ASSERT_TRUE(FindWindow(Program().Tree(), "STATIC \" 2 of 2 \"")) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Menu(5, 6));  // Close
    ASSERT_NO_FATAL_FAILURE(Wait("StatementsReport"));
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(4, 5));  // Close
    ASSERT_TRUE(Program().WaitUntilUp());
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(4, 5));  // Exit
    ASSERT_EQ(0, Program().WaitForExit());
  }
  // What each trip typed into the memo went into that item only.
  koravel::RegisterStringTable();
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
  std::map<std::string, std::string> memos;
  for (const CTransaction* t : data.GetAccount(kCheckingRow)->GetRegister().Live()) memos[t->GetName()] += t->GetMemo();
  for (const CTransaction* t : data.GetAccount(kSavingsRow)->GetRegister().Live()) memos[t->GetName()] += t->GetMemo();
  CScheduledList* scheduled = nullptr;
  data.GetScheduledList(&scheduled);
  for (CKVItem* item : *scheduled) {
    const auto* series = static_cast<const CScheduledItem*>(item);
    memos[series->CTransaction::GetName()] += series->GetMemo();
  }
  EXPECT_EQ("", memos["Alpha"] + memos["Rent"] + memos["Foxtrot"]) << "the first items stay as they were";
  EXPECT_NE(std::string::npos, memos["Golf"].find("review"));
  EXPECT_NE(std::string::npos, memos["Bravo"].find("register"));
  EXPECT_NE(std::string::npos, memos["Gym"].find("scheduled"));
  EXPECT_NE(std::string::npos, memos[reported].find("report"));
  EXPECT_NE(std::string::npos, memos[budgeted].find("budget"));
}

INSTANTIATE_TEST_SUITE_P(Screens, SubViewTripsEndToEndTest, ::testing::ValuesIn(kTestScreens), TestScreenName());

INSTANTIATE_TEST_SUITE_P(Screens, TransactionEditorEndToEndTest, ::testing::ValuesIn(kTestScreens),
                         TestScreenName());

}  // namespace
