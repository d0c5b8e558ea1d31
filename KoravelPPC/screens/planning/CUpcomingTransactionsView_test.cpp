/*
 * Drives the view through its list, drop-down list and menu commands and checks both the cells
 * shown and the scheduled items and account behind them. The fixture pins the clock, fills the
 * scheduled list with series dated back from today, opens the view and keeps a pointer to it,
 * which Command fetches anew after each command. A second, parameterised suite checks the column
 * widths on several screen sizes with a host of its own.
 */
#include "screens/planning/CUpcomingTransactionsView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "model/CKVPreferences.h"
#include "model/CScheduledList.h"
#include "model/DateUtils.h"
#include "platform/headless_driver.h"
#include "platform/test_hooks.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

constexpr std::uint32_t kDay = 86400;

// One scheduled item, dated by how many days ago its next occurrence was due. Frequency 0 is a
// single occurrence and 1 a weekly series; with inAnAccount false the item refers to an account
// that does not exist.
struct Series {
  const char* payee;
  std::uint8_t frequency;
  int daysAgo;
  std::uint16_t count = CScheduledItem::kNoLimit;
  bool inAnAccount = true;
};

class UpcomingTransactionsTest : public ::testing::Test {
 protected:
  // Zone and clock are pinned before today_ is read and before the host starts, so the test and
  // the program agree on what today is.
  void SetUp() override {
    platform::test::SetTimeZone("UTC");
    SYSTEMTIME noon{};
    noon.wYear = 2026, noon.wMonth = 3, noon.wDay = 15, noon.wHour = 12;
    platform::test::SetFixedSystemTime(noon);
    today_ = GetToday(kDayBoundaryStart);
    host_.StartOnData({kAccountsSummaryView, kUpcomingOccurrenceView});
  }
  // The picture is taken first, while the view is still as the test left it. The clock and the
  // zone are then released, since they would otherwise stay pinned for the tests that follow.
  void TearDown() override {
    host_.KeepPictureOnFailure("UpcomingTransactions");
    platform::test::SetFixedSystemTime(std::nullopt);
    platform::test::SetTimeZone("");
  }

  static CScheduledList& Scheduled() {
    CScheduledList* list = nullptr;
    KVViewTestHost::Data().GetScheduledList(&list);
    return *list;
  }
  static CKVAccount& Account() { return *KVViewTestHost::Data().GetAccount(0); }
  // The list takes the item over and nothing here deletes it. Tests read the returned pointer even
  // after a series is finished, so they rely on the list keeping finished items. The amount is in
  // hundredths: 1000 shows as 10.00.
  CScheduledItem* Add(const Series& series) {
    auto* item = new CScheduledItem();
    item->SetPayee(series.payee);
    item->SetFrequency(series.frequency);
    item->SetAmount(1000);
    item->SetTypeId(kWithdrawalTypeUid);
    item->SetNextDate(Ago(series.daysAgo));
    item->SetRemainingCount(series.count);
    item->SetAccountId(series.inAnAccount ? Account().GetId() : ItemUid{{9, 9, 9, 9, 9, 9, 9, 9}});
    Scheduled().Add(item);
    return item;
  }
  // Negative days give a date ahead: the unsigned product wraps around and the subtraction wraps
  // back, so Ago(-7) is today plus 7 * 86400 seconds.
  std::uint32_t Ago(int days) const { return today_ - static_cast<std::uint32_t>(days) * kDay; }
  // A weekly series three weeks old, a weekly one with two left, and a
  // single one from yesterday.
  void AddThree() {
    rent_ = Add({"Rent", 1, 21});
    gym_ = Add({"Gym", 1, 14, 2});
    gift_ = Add({"Gift", 0, 1});
  }
  // A failed ASSERT leaves only this function, not the test that called it, and view_ may then not
  // be the open view.
  void Open() {
    host_.Navigate(kHomeUpcomingCommand);
    ASSERT_EQ(kUpcomingTransactionsView, host_.CurrentView());
    view_ = CUpcomingTransactionsView::PeekInstance();
    ASSERT_NE(nullptr, view_);
  }
  void Select(int row) { KVViewTestHost::SelectRow(view_->GetList(), row); }
  int Highlighted() const { return KVViewTestHost::HighlightedRow(view_->GetList()); }
  std::u16string Cell(int row, int column) const { return KVViewTestHost::CellText(view_->GetList(), row, column); }
  int Rows() const { return static_cast<int>(SendMessageW(view_->GetList(), LVM_GETITEMCOUNT, 0, 0)); }
  std::vector<std::u16string> Payees() const {
    std::vector<std::u16string> payees;
    for (int row = 0; row < Rows(); ++row) payees.push_back(Cell(row, 1));
    return payees;
  }
  static std::u16string DateText(std::uint32_t date) {
    WCHAR text[64] = {};
    FormatPalmDateW(text, 64, date, DATE_SHORTDATE);
    return text;
  }
  // The answer to a message box is set up before the command, because the box would come up inside
  // the call. The command may also close the view, so the pointer is fetched again afterwards.
  void Command(UINT id) {
    pt::ScriptModalAnswer(IDOK);
    host_.Command(view_->GetWindow(), id);
    view_ = CUpcomingTransactionsView::PeekInstance();
  }
  static DWORD StoredThrough() { return CKVModel::GetInstance().GetSettings()->GetUpcomingThroughMode(); }
  int Through() const { return static_cast<int>(SendMessageW(view_->GetThroughCombo(), CB_GETCURSEL, 0, 0)); }

  KVViewTestHost host_;
  CUpcomingTransactionsView* view_ = nullptr;
  std::uint32_t today_ = 0;
  CScheduledItem* rent_ = nullptr;
  CScheduledItem* gym_ = nullptr;
  CScheduledItem* gift_ = nullptr;
};

// Rent gives four rows (21, 14, 7 and 0 days ago) and Gift one. Gym gives two, at 14 and 7, and
// then its count of 2 is used up, so it has no row for today: 4 + 2 + 1 = 7. On equal dates Gym
// stands before Rent although Rent was added first.
TEST_F(UpcomingTransactionsTest, DueListsEveryOccurrenceUpToTodayWithinTheirCounts) {
  AddThree();
  CKVModel::GetInstance().GetSettings()->SetUpcomingThroughMode(0);
  Open();
  EXPECT_EQ(0, Through());
  const std::vector<std::pair<int, std::u16string>> expected = {
      {21, u"Rent"}, {14, u"Gym"}, {14, u"Rent"}, {7, u"Gym"}, {7, u"Rent"}, {1, u"Gift"}, {0, u"Rent"}};
  ASSERT_EQ(static_cast<int>(expected.size()), Rows());
  for (int row = 0; row < Rows(); ++row) {
    EXPECT_EQ(DateText(Ago(expected[row].first)), Cell(row, 0)) << row;
    EXPECT_EQ(expected[row].second, Cell(row, 1)) << row;
    EXPECT_EQ(u"10.00", Cell(row, 2)) << row;
  }
  // The list has the focus from the start, but no row is selected until the user picks one.
  EXPECT_EQ(view_->GetList(), GetFocus());
  EXPECT_EQ(-1, Highlighted());
}

// The back key goes home whatever control has the focus.
TEST_F(UpcomingTransactionsTest, TheBackKeyGoesHomeFromEveryControl) {
  AddThree();
  host_.ExpectBackFromEveryControl([&] { Open(); }, kAccountsSummaryView);
}

TEST_F(UpcomingTransactionsTest, RecordAndSkipTakeOnlyTheFirstOccurrenceOfASeries) {
  AddThree();
  CKVModel::GetInstance().GetSettings()->SetUpcomingThroughMode(0);
  Open();
  // No row is selected yet, so the command ends in a message.
  Command(kUpcomingRecordCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(u"Please select an item"));

  Select(2);  // Rent two weeks ago: its series is three weeks old
  Command(kUpcomingRecordCommand);
  Command(kUpcomingSkipCommand);
  EXPECT_EQ(2, KVViewTestHost::Shown(
                   u"You cannot edit a scheduled transaction that is out of order.You may only edit the first "
                   u"transaction in the series"));
  // Both refusals left the rows and the account as they were.
  EXPECT_EQ(7, Rows());
  EXPECT_EQ(0, Account().GetTransactionCount(0));

  Select(0);
  Command(kUpcomingRecordCommand);
  ASSERT_EQ(1, Account().GetTransactionCount(0));
  EXPECT_EQ(Ago(21), GetDayBoundary(Account().GetTransaction(0, 0)->GetDate(), kDayBoundaryStart));
  EXPECT_EQ(Ago(14), rent_->GetNextDate());
  // The rows are now Gym 14, Rent 14, Gym 7, Rent 7, Gift 1 and Rent 0 days ago, which puts Gift
  // at position 4. Recording row 0 has no row before it, so position 0 stays selected.
  EXPECT_EQ(6, Rows());
  EXPECT_EQ(0, view_->GetSelectedRow());
  EXPECT_EQ(0, Highlighted());

  Select(4);  // Gift: recorded, the row before it is selected
  Command(kUpcomingRecordCommand);
  EXPECT_EQ(CScheduledItem::kFinished, gift_->GetNextDate());
  EXPECT_EQ(3, view_->GetSelectedRow());
  EXPECT_EQ(3, Highlighted());

  Select(0);  // Gym two weeks ago: skipped, no transaction, one of two used
  Command(kUpcomingSkipCommand);
  // The count stays at the two recorded before, Rent and Gift; skipping moves Gym on to its next
  // date without a transaction.
  EXPECT_EQ(2, Account().GetTransactionCount(0));
  EXPECT_EQ(Ago(7), gym_->GetNextDate());
  EXPECT_EQ(1, gym_->GetRemainingCount());
  EXPECT_EQ((std::vector<std::u16string>{u"Rent", u"Gym", u"Rent", u"Rent"}), Payees());
  EXPECT_EQ(0, Highlighted());  // the row kept is the row shown
}

// Lost falls due today and adds one row to the seven of AddThree. Seven are posted; Lost has no
// account to go to, so it is counted in the message and stays as the only row.
TEST_F(UpcomingTransactionsTest, RecordAllPostsEveryRowAndSaysWhichCouldNotBe) {
  AddThree();
  Add({"Lost", 5, 0, CScheduledItem::kNoLimit, false});
  CKVModel::GetInstance().GetSettings()->SetUpcomingThroughMode(0);
  Open();
  ASSERT_EQ(8, Rows());
  Command(kUpcomingRecordAllCommand);
  EXPECT_EQ(7, Account().GetTransactionCount(0));
  // Four weekly postings take Rent from 21 days ago to a week from today, while Gym ends because
  // both of its occurrences are used.
  EXPECT_EQ(Ago(-7), rent_->GetNextDate());
  EXPECT_EQ(CScheduledItem::kFinished, gym_->GetNextDate());
  EXPECT_EQ(1, KVViewTestHost::Shown(
                   u"1 of the transactions could not be recorded: their account no longer exists. They are still "
                   u"listed."));
  EXPECT_EQ((std::vector<std::u16string>{u"Lost"}), Payees());
}

TEST_F(UpcomingTransactionsTest, ThroughIsStoredByDoneAndCarriedOverTheEditorButNotByCancel) {
  AddThree();
  Open();
  EXPECT_EQ(1, Through());  // nothing stored: "1 Week"
  KVViewTestHost::Choose(view_->GetThroughCombo(), 8);
  Command(kUpcomingCancelCommand);
  // The 8 chosen before Cancel has not reached the preferences.
  EXPECT_EQ(1u, StoredThrough());

  Open();
  KVViewTestHost::Choose(view_->GetThroughCombo(), 0);
  Select(1);
  KVViewTestHost::Choose(view_->GetThroughCombo(), 3);
  EXPECT_EQ(1, Highlighted());  // the row kept is still shown selected
  Select(0);
  Command(kUpcomingEditCommand);
  EXPECT_EQ(kUpcomingOccurrenceView, host_.CurrentView());
  host_.Back();
  view_ = CUpcomingTransactionsView::PeekInstance();
  ASSERT_NE(nullptr, view_);
  // The preferences still hold 1 at this point, so the 3 can only have come back through the saved
  // state of the view, together with row 0.
  EXPECT_EQ(3, Through());
  EXPECT_EQ(0, view_->GetSelectedRow());
  EXPECT_EQ(0, Highlighted());
  Command(kUpcomingDoneCommand);
  EXPECT_EQ(3u, StoredThrough());

  // A stored 12 lies outside the choices, so the default is selected instead.
  CKVModel::GetInstance().GetSettings()->SetUpcomingThroughMode(12);
  Open();
  EXPECT_EQ(1, Through());
}

// Without kept widths the three columns share the list alike, its rows
// there or not, at every size.
class UpcomingOnScreen : public ::testing::TestWithParam<const char*> {};

// The clock is not pinned here, so the series is dated two weeks back from the real today; being
// weekly and without a limit, it has rows on whatever day the test runs.
TEST_P(UpcomingOnScreen, WithoutKeptWidthsTheColumnsAreThirdsOnceRowsExist) {
  KVViewTestHost host(GetParam());
  host.StartOnData({kAccountsSummaryView, kUpcomingOccurrenceView});
  CScheduledList* scheduled = nullptr;
  KVViewTestHost::Data().GetScheduledList(&scheduled);
  auto* item = new CScheduledItem();
  item->SetPayee("Rent");
  item->SetFrequency(1);
  item->SetAmount(1000);
  item->SetTypeId(kWithdrawalTypeUid);
  item->SetNextDate(GetToday(kDayBoundaryStart) - 14 * kDay);
  item->SetRemainingCount(CScheduledItem::kNoLimit);
  item->SetAccountId(KVViewTestHost::Data().GetAccount(0)->GetId());
  scheduled->Add(item);
  host.Navigate(kHomeUpcomingCommand);
  ASSERT_EQ(kUpcomingTransactionsView, host.CurrentView());
  HWND list = CUpcomingTransactionsView::PeekInstance()->GetList();
  ASSERT_LT(0, static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
  const KVReportList* kit = KVReportList::Of(list);
  ASSERT_NE(nullptr, kit);
  const std::vector<std::int32_t> widths = kit->ColumnWidths();
  ASSERT_EQ(3u, widths.size());
  // The columns must fill the list exactly, yet a third seldom divides evenly: 238 / 3 is 79 with
  // 1 left over. So the sum is compared exactly and each column with a tolerance of 2.
  EXPECT_EQ(kit->AvailableWidth(), widths[0] + widths[1] + widths[2]);
  for (std::int32_t width : widths) EXPECT_NEAR(kit->AvailableWidth() / 3, width, 2);
  host.KeepPictureOnFailure(std::string("upcoming-thirds-") + GetParam());
  // Screen pictures are written only when the environment variable names a folder.
  if (const char* shots = std::getenv("KORAVEL_TEST_SHOTS"))
    pt::WriteScreenPng(std::string(shots) + "/upcoming-" + GetParam() + ".png");
}

// Each value gives width, height and dots per inch; at 192 the same layouts come at twice the
// pixels of 96.
INSTANTIATE_TEST_SUITE_P(FourScreens, UpcomingOnScreen,
                         ::testing::Values("240x320@96", "480x640@192", "240x240@96", "480x480@192"));

}  // namespace
