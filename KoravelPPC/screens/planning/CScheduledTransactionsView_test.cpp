/*
 * Drives the Scheduled Transactions screen through a test host: a test adds items to the data,
 * opens the screen from home and then sends it selections and commands. The checks read the list
 * control, the shown messages and the data behind them, including deleted items that stay as
 * tombstones. Open and Back fetch view_ again, so after any other navigation it must not be used
 * until one of them has run.
 */
#include "screens/planning/CScheduledTransactionsView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CKVPreferences.h"
#include "model/CKVRegistry.h"
#include "model/CScheduledList.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

// One scheduled item to add, its amount in hundredths. The default date keeps the item live; a
// finished series passes kFinished instead.
struct Item {
  const char* payee;
  std::uint8_t frequency;
  std::int64_t amount;
  std::uint32_t nextDate = 3900000000u;
};

class ScheduledTransactionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.StartOnData({kAccountsSummaryView, kNewScheduledTransactionView, kEditScheduledTransactionView});
  }
  void TearDown() override { host_.KeepPictureOnFailure("ScheduledTransactions"); }

  static CScheduledList& Scheduled() {
    CScheduledList* list = nullptr;
    KVViewTestHost::Data().GetScheduledList(&list);
    return *list;
  }
  static void Add(const std::vector<Item>& items) {
    for (const Item& wanted : items) {
      // The item is handed to the list and not deleted here. It is tied to account 0, which the
      // test data must therefore contain.
      auto* item = new CScheduledItem();
      item->SetPayee(wanted.payee);
      item->SetFrequency(wanted.frequency);
      item->SetAmount(wanted.amount);
      item->SetNextDate(wanted.nextDate);
      item->SetRemainingCount(CScheduledItem::kNoLimit);
      item->SetAccountId(KVViewTestHost::Data().GetAccount(0)->GetId());
      Scheduled().Add(item);
    }
  }
  // A failed ASSERT leaves only Open, not the test that called it, so the first failure reported
  // is the one to look at.
  void Open() {
    host_.Navigate(kHomeEditScheduledCommand);
    ASSERT_EQ(kScheduledTransactionsView, host_.CurrentView());
    view_ = CScheduledTransactionsView::PeekInstance();
    ASSERT_NE(nullptr, view_);
  }
  // Posts the back message and pumps until idle, so that the navigation is over before view_ is
  // read again.
  void Back() {
    PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, 0, 0);
    pt::PumpUntilIdle();
    view_ = CScheduledTransactionsView::PeekInstance();
  }
  void Select(int row) { KVViewTestHost::SelectRow(view_->GetList(), row); }
  int Highlighted() const { return KVViewTestHost::HighlightedRow(view_->GetList()); }
  std::u16string Cell(int row, int column) const { return KVViewTestHost::CellText(view_->GetList(), row, column); }
  std::vector<std::u16string> Payees() const {
    std::vector<std::u16string> payees;
    // The rows are counted on the control, not in the view's own rows. After a delete the editor
    // removes the row from the control, and this shows whether that happened.
    const int rows = static_cast<int>(SendMessageW(view_->GetList(), LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) payees.push_back(Cell(row, 0));
    return payees;
  }
  // The answer has to be waiting before the command runs, because the question opens while the
  // command is being handled.
  void Command(UINT id, int answer = IDOK) {
    pt::ScriptModalAnswer(answer);
    host_.Command(view_->GetWindow(), id);
  }

  KVViewTestHost host_;
  CScheduledTransactionsView* view_ = nullptr;
};

// Four items go in and three rows come out. Frequency 12 has no text and leaves its cell empty,
// and an amount of 7 reads .07 without a leading zero.
TEST_F(ScheduledTransactionsTest, ListsLiveItemsWithPayeeFrequencyAndAmountAndPurgesFinishedOnes) {
  Add({{"Rent", 5, 120000},
       {"Paid off", 1, 500, CScheduledItem::kFinished},
       {"Gym", 1, 2550},
       {"Odd", 12, 7}});
  Open();
  ASSERT_EQ(3, view_->GetRowCount());
  const std::vector<std::vector<std::u16string>> expected = {
      {u"Rent", u"Monthly", u"1200.00"}, {u"Gym", u"Weekly", u"25.50"}, {u"Odd", u"", u".07"}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(expected[row][column], Cell(row, column)) << row << "," << column;
  // The plain count takes live items only; passing true adds the tombstones, hence 3 and 4.
  EXPECT_EQ(3, Scheduled().GetCount());  // the finished series is a tombstone now
  EXPECT_EQ(4, Scheduled().GetCount(true));
  // Opening selects no row, yet the list already has the focus.
  EXPECT_EQ(-1, view_->GetSelectedRow());
  EXPECT_EQ(view_->GetList(), GetFocus());
}

// The back key goes home whatever control has the focus, as Done does.
TEST_F(ScheduledTransactionsTest, TheBackKeyGoesHomeFromEveryControl) {
  Add({{"Rent", 5, 120000}, {"Gym", 1, 2550}});
  host_.ExpectBackFromEveryControl([&] { Open(); }, kAccountsSummaryView);
}

// Editing with nothing selected only shows the message. Row 2 must then survive the trip to the
// editor and back, both as the view's selection and as the control's highlight.
TEST_F(ScheduledTransactionsTest, EditNeedsASelectionAndComesBackToTheSameRow) {
  Add({{"A", 1, 1}, {"B", 1, 2}, {"C", 1, 3}});
  Open();
  Command(kScheduledEditCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(u"Please select an item"));
  EXPECT_EQ(kScheduledTransactionsView, host_.CurrentView());

  Select(2);
  Command(kScheduledEditCommand);
  EXPECT_EQ(kEditScheduledTransactionView, host_.CurrentView());
  Back();
  ASSERT_NE(nullptr, view_);
  EXPECT_EQ(2, view_->GetSelectedRow());
  EXPECT_EQ(2, Highlighted());

  Command(kScheduledNewCommand);
  EXPECT_EQ(kNewScheduledTransactionView, host_.CurrentView());
}

TEST_F(ScheduledTransactionsTest, DeleteAsksThenSelectsThePrecedingRow) {
  Add({{"A", 1, 1}, {"B", 1, 2}, {"C", 1, 3}, {"D", 1, 4}, {"E", 1, 5}});
  Open();
  // Row 3 is D. Answering no keeps all five rows; answering yes removes D and moves the selection
  // to row 2, which is C.
  Select(3);
  Command(kScheduledDeleteCommand, IDNO);
  EXPECT_EQ(5, view_->GetRowCount());
  Command(kScheduledDeleteCommand, IDYES);
  EXPECT_EQ((std::vector<std::u16string>{u"A", u"B", u"C", u"E"}), Payees());
  EXPECT_EQ(2, view_->GetSelectedRow());
  EXPECT_EQ(2, Highlighted());
  EXPECT_EQ(4, Scheduled().GetCount());
  EXPECT_EQ(5, Scheduled().GetCount(true));  // kept as a tombstone

  // Row 0 has no preceding row, so the selection stays at 0, now on B.
  Select(0);
  Command(kScheduledDeleteCommand, IDYES);
  EXPECT_EQ((std::vector<std::u16string>{u"B", u"C", u"E"}), Payees());
  EXPECT_EQ(0, view_->GetSelectedRow());
  // The selection stays at row 0 after each delete, so B, C and E go one after another without
  // selecting again. The last delete leaves -1.
  for (int left = 3; left > 0; --left) Command(kScheduledDeleteCommand, IDYES);
  EXPECT_EQ(0, view_->GetRowCount());
  EXPECT_EQ(-1, view_->GetSelectedRow());

  // Clears the records of the earlier questions, so the counts below cover only what the empty
  // list brings up.
  pt::ClearModalRecords();
  Command(kScheduledEditCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(u"Please select an item"));
  Command(kScheduledDeleteCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(u"No items on the list."));
}

TEST_F(ScheduledTransactionsTest, ColumnWidthsSurviveLeavingAndARestart) {
  Add({{"A", 1, 1}});
  Open();
  const int defaultWidth = static_cast<int>(SendMessageW(view_->GetList(), LVM_GETCOLUMNWIDTH, 1, 0));
  EXPECT_GT(defaultWidth, 0);
  SendMessageW(view_->GetList(), LVM_SETCOLUMNWIDTH, 1, 33);
  // Leaving destroys the list, and that is when the narrowed width is written; the restart then
  // has to read it back.
  Command(kScheduledDoneCommand);
  EXPECT_NE(kScheduledTransactionsView, host_.CurrentView());
  host_.Restart();
  Open();
  // Kept as the preference: the narrowed column gives way to the others.
  const KVReportList* list = KVReportList::Of(view_->GetList());
  ASSERT_NE(nullptr, list);
  // Only the column that was changed has a preference; 0 means the width is left to the fitting.
  EXPECT_EQ((std::vector<std::int32_t>{0, 33, 0}), list->PreferredWidths());
  EXPECT_LT(list->ColumnWidth(1), list->ColumnWidth(0));
}

TEST_F(ScheduledTransactionsTest, AShorterStoredWidthsValueFillsTheWidthsItHolds) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> value;
    std::vector<int> widths;  // empty: the computed widths
  };
  // Four bytes make one width, so 40, 0, 0, 0 reads as 40. Six bytes hold one whole width, and the
  // two left over are dropped. Four widths are more than the three columns and the value is
  // refused whole, which gives the computed widths just as an empty value does.
  const std::vector<Case> cases = {
      {"three widths", {40, 0, 0, 0, 50, 0, 0, 0, 60, 0, 0, 0}, {40, 50, 60}},
      {"two widths", {40, 0, 0, 0, 50, 0, 0, 0}, {40, 50, 0}},
      {"one width and half of one", {44, 0, 0, 0, 50, 0}, {44, 0, 0}},
      {"four widths", {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}, {}},
      {"no width", {}, {}},
  };
  Add({{"A", 1, 1}});
  Open();
  // Taken on the first opening, before any case has stored a value, as the measure for the cases
  // that fall back.
  std::vector<int> computed;
  for (int column = 0; column < 3; ++column)
    computed.push_back(static_cast<int>(SendMessageW(view_->GetList(), LVM_GETCOLUMNWIDTH, column, 0)));
  // The screen must be closed before a value is written, since leaving it saves its own widths
  // over the stored ones.
  Command(kScheduledDoneCommand);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(CKVRegistry::WriteBinary(HKEY_CURRENT_USER, settings::kRootKeyPath, u"editScheTransColumnWidth",
                                         c.value.data(), static_cast<DWORD>(c.value.size())));
    Open();
    const KVReportList* list = KVReportList::Of(view_->GetList());
    ASSERT_NE(nullptr, list);
    const std::vector<std::int32_t> preferred = list->PreferredWidths();
    const std::vector<int> none(3, 0);
    EXPECT_EQ(c.widths.empty() ? none : c.widths, std::vector<int>(preferred.begin(), preferred.end()));
    const std::vector<std::int32_t> shown = list->ColumnWidths();
    // Only the fallback cases compare the shown widths. Elsewhere the columns are fitted to the
    // list and may differ from the preferences.
    if (c.widths.empty()) {
      EXPECT_EQ(computed, std::vector<int>(shown.begin(), shown.end()));
    }
    // Leaves the screen so that the next case is read by a new opening.
    host_.Back();
  }
}

}  // namespace
