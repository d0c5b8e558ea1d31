/*
 * Drives the periodicity form through its real controls and compares them with the scheduled item
 * in the model's edit. NewSchedule starts that edit and returns the item; OpenPeriodicity then
 * walks the menu commands to the view, which fills itself from the item once, so a test must
 * prepare the item before opening. The item is read back after Done or Cancel. The parameterised
 * tests check positions and widths on four screens. The edit lives in the model singleton and has
 * to be ended after each test.
 */
#include "screens/planning/CChangeRepeatView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "model/CKVModel.h"
#include "model/CScheduledItem.h"
#include "model/DateUtils.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

// As the transaction editor starts a new scheduled transaction, then its
// periodicity command.
CScheduledItem* NewSchedule(KVViewTestHost& host) {
  host.StartOnData({kAccountsSummaryView, kScheduledTransactionsView, kNewScheduledTransactionView});
  auto item = std::make_unique<CScheduledItem>();
  item->SetNextDate(GetToday(kDayBoundaryStart));
  item->SetFrequency(5);
  item->SetRemainingCount(CScheduledItem::kNoLimit);
  item->SetReminderType(0);
  // The model takes ownership of the item; the returned pointer is the edit copy, which the tests
  // change before opening and inspect afterwards.
  return CKVModel::GetInstance().GetEdit().StartScheduledItem(std::move(item), kNewScheduledTransactionView, 0,
                                                              nullptr);
}

CChangeRepeatView* OpenPeriodicity(KVViewTestHost& host) {
  host.Navigate(kHomeEditScheduledCommand);
  host.Navigate(kScheduledNewCommand);
  host.Navigate(kTxnPeriodicityEvent);
  return host.CurrentView() == kPeriodicityView ? CChangeRepeatView::PeekInstance() : nullptr;
}

class PeriodicityTest : public ::testing::Test {
 protected:
  void SetUp() override { item_ = NewSchedule(host_); }
  // The picture comes before End. TearDown also runs after a failed assertion, so the edit does
  // not reach the next test.
  void TearDown() override {
    host_.KeepPictureOnFailure("Periodicity");
    CKVModel::GetInstance().GetEdit().End();
  }
  // Kept apart from SetUp so that a test can alter item_ first; the view reads it only while it is
  // being created.
  void Open() {
    view_ = OpenPeriodicity(host_);
    ASSERT_NE(nullptr, view_);
  }
  HWND At(CChangeRepeatView::Control control) const { return view_->ControlAt(control); }
  int Selection(CChangeRepeatView::Control control) const {
    return static_cast<int>(SendMessageW(At(control), CB_GETCURSEL, 0, 0));
  }
  void Command(UINT id) {
    // A refusal puts up a modal message, which would hold the command until answered, so the
    // answer is prepared first.
    pt::ScriptModalAnswer(IDOK);
    host_.Command(view_->GetWindow(), id);
  }

  KVViewTestHost host_;
  CScheduledItem* item_ = nullptr;  // the model's edit copy
  CChangeRepeatView* view_ = nullptr;
};

TEST_F(PeriodicityTest, ANewScheduleShowsMonthlyIndefinitelyAndManuallyWithTheEditsOff) {
  Open();
  EXPECT_EQ(5, Selection(CChangeRepeatView::kFrequency));
  EXPECT_EQ(0, Selection(CChangeRepeatView::kRepeat));
  // The item has no limit, yet the disabled count edit already holds 1, so switching to a number
  // of times starts from a count that can be stored.
  EXPECT_EQ(u"1", KVViewTestHost::Text(At(CChangeRepeatView::kTimes)));
  EXPECT_FALSE(IsWindowEnabled(At(CChangeRepeatView::kTimes)));
  EXPECT_EQ(0, Selection(CChangeRepeatView::kEnter));
  EXPECT_EQ(u"", KVViewTestHost::Text(At(CChangeRepeatView::kDays)));
  EXPECT_FALSE(IsWindowEnabled(At(CChangeRepeatView::kDays)));
  EXPECT_EQ(At(CChangeRepeatView::kNextDate), GetFocus());

  // The disabled edits are passed over by the keys.
  host_.Key(VK_TAB);
  host_.Key(VK_TAB);
  host_.Key(VK_TAB);
  // Three tabs from the date reach the frequency, the repeat and the entry combo; with a number of
  // times chosen the third would stop at the count edit.
  EXPECT_EQ(At(CChangeRepeatView::kEnter), GetFocus());

  KVViewTestHost::Choose(At(CChangeRepeatView::kRepeat), 1);
  KVViewTestHost::Choose(At(CChangeRepeatView::kEnter), 1);
  EXPECT_TRUE(IsWindowEnabled(At(CChangeRepeatView::kTimes)));
  EXPECT_TRUE(IsWindowEnabled(At(CChangeRepeatView::kDays)));
  KVViewTestHost::Choose(At(CChangeRepeatView::kRepeat), 0);
  EXPECT_FALSE(IsWindowEnabled(At(CChangeRepeatView::kTimes)));
  EXPECT_EQ(u"1", KVViewTestHost::Text(At(CChangeRepeatView::kTimes)));  // kept while off
}

TEST_F(PeriodicityTest, DoneStoresTheFieldsAndRefusesACountTheItemCannotHold) {
  Open();
  KVViewTestHost::Choose(At(CChangeRepeatView::kFrequency), 1);
  KVViewTestHost::Choose(At(CChangeRepeatView::kRepeat), 1);
  // 70000 is over the limit of 65534. The frequency chosen above is valid, which shows that one
  // bad field keeps the good ones from being stored too.
  KVViewTestHost::SetText(At(CChangeRepeatView::kTimes), u"70000");
  Command(kAddEditDoneCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(u"Enter the number of times as a whole number from 1 to 65534."));
  EXPECT_EQ(kPeriodicityView, host_.CurrentView());
  EXPECT_EQ(At(CChangeRepeatView::kTimes), GetFocus());
  EXPECT_EQ(5, item_->GetFrequency());  // nothing stored
  EXPECT_EQ(CScheduledItem::kNoLimit, item_->GetRemainingCount());

  // The view stayed open, so the frequency and repeat chosen before the refusal still stand and
  // only the rest is set.
  KVViewTestHost::SetText(At(CChangeRepeatView::kTimes), u"12");
  KVViewTestHost::Choose(At(CChangeRepeatView::kEnter), 1);
  KVViewTestHost::SetText(At(CChangeRepeatView::kDays), u"3");
  SYSTEMTIME date{};
  date.wYear = 2027, date.wMonth = 1, date.wDay = 31;
  SendMessageW(At(CChangeRepeatView::kNextDate), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
  Command(kAddEditDoneCommand);
  EXPECT_EQ(kNewScheduledTransactionView, host_.CurrentView());
  EXPECT_EQ(SystemTimeToPalmDateTime(date), item_->GetNextDate());
  EXPECT_EQ(1, item_->GetFrequency());
  EXPECT_EQ(12, item_->GetRemainingCount());
  EXPECT_EQ(CKVModel::kRemind, item_->GetReminderType());
  EXPECT_EQ(3, item_->GetReminderDays());
}

TEST_F(PeriodicityTest, ANextDatePastWhatTheFilesHoldIsRefusedAsTyped) {
  Open();
  const std::uint32_t before = item_->GetNextDate();
  HWND picker = At(CChangeRepeatView::kNextDate);
  KVViewTestHost::TapControl(picker, 2);  // then the month field takes the digits
  // Types 12, 31 and 2045, with the right arrow moving between the fields. A PalmDateTime counts
  // seconds from 1904 in 32 bits, which run out on 6 February 2040, so this date cannot be held.
  for (UINT key : {UINT('1'), UINT('2'), UINT(VK_RIGHT), UINT('3'), UINT('1'), UINT(VK_RIGHT), UINT('2'), UINT('0'),
                   UINT('4'), UINT('5')})
    pt::PressKey(key);
  pt::ClearModalRecords();
  Command(kAddEditDoneCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(LoadedText(kDateOutsideRangeStringId)));
  EXPECT_EQ(kPeriodicityView, host_.CurrentView());
  EXPECT_EQ(picker, GetFocus());
  EXPECT_EQ(before, item_->GetNextDate());
  // Up steps back into the range: its last day.
  pt::PressKey(VK_UP);
  Command(kAddEditDoneCommand);
  EXPECT_EQ(kNewScheduledTransactionView, host_.CurrentView());
  PalmDateTimeFields next{};
  PalmDateTimeToFields(item_->GetNextDate(), next);
  EXPECT_EQ((std::vector<int>{2040, 2, 6}), (std::vector<int>{next.year, next.month, next.day}));
}

TEST_F(PeriodicityTest, CancelLeavesTheItemAsItWas) {
  // Values unlike those of a new schedule, set before opening. Cancel must leave the count of 4
  // and the reminder although both combos are switched to their first entry.
  item_->SetRemainingCount(4);
  item_->SetReminderType(CKVModel::kRemind);
  item_->SetReminderDays(2);
  Open();
  EXPECT_EQ(u"4", KVViewTestHost::Text(At(CChangeRepeatView::kTimes)));
  EXPECT_EQ(u"2", KVViewTestHost::Text(At(CChangeRepeatView::kDays)));
  KVViewTestHost::Choose(At(CChangeRepeatView::kRepeat), 0);
  KVViewTestHost::Choose(At(CChangeRepeatView::kEnter), 0);
  Command(kAddEditCancelCommand);
  EXPECT_EQ(kNewScheduledTransactionView, host_.CurrentView());
  EXPECT_EQ(4, item_->GetRemainingCount());
  EXPECT_EQ(CKVModel::kRemind, item_->GetReminderType());
}

// Every row within the screen, and the edits wide enough for the largest
// count and number of days they take.
class PeriodicityScreenTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PeriodicityScreenTest, TheRowsFitAndTheEditsShowTheirLargestNumbers) {
  KVViewTestHost host(GetParam());
  CScheduledItem* item = NewSchedule(host);
  ASSERT_NE(nullptr, item);
  item->SetRemainingCount(65534);
  item->SetReminderType(CKVModel::kRemind);
  item->SetReminderDays(255);
  CChangeRepeatView* view = OpenPeriodicity(host);
  ASSERT_NE(nullptr, view);
  RECT screen{};
  GetWindowRect(view->GetWindow(), &screen);
  for (int control = 0; control < CChangeRepeatView::kControlCount; ++control) {
    RECT box{};
    GetWindowRect(view->ControlAt(static_cast<CChangeRepeatView::Control>(control)), &box);
    EXPECT_GE(box.left, screen.left) << control;
    EXPECT_LE(box.right, screen.right) << control;
    EXPECT_LE(box.top + 1, screen.bottom) << control;
  }
  for (CChangeRepeatView::Control edit : {CChangeRepeatView::kTimes, CChangeRepeatView::kDays}) {
    HWND control = view->ControlAt(edit);
    const std::u16string text = KVViewTestHost::Text(control);
    HDC dc = GetDC(control);
    // A fresh DC carries the system font, so the edit's own is selected for measuring and the old
    // one put back before the release.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    RECT client{};
    GetClientRect(control, &client);
    EXPECT_LE(extent.cx, client.right - client.left) << GetParam() << " " << edit;
  }
  if (const char* shots = std::getenv("KORAVEL_TEST_SHOTS"))
    pt::WriteScreenPng(std::string(shots) + "/periodicity-" + GetParam() + ".png");
  CKVModel::GetInstance().GetEdit().End();
}

// The repeat row and the fifth by the layout's thirds and halves: the
// repeat combo E - 40 wide, the count edit at C + E - 20, the days edit
// 30 wide and its label at C + 50 (pixels at 96 DPI, scaled beyond).
TEST_P(PeriodicityScreenTest, TheRepeatAndDaysRowsFollowTheThirdsAndHalves) {
  KVViewTestHost host(GetParam());
  CScheduledItem* item = NewSchedule(host);
  ASSERT_NE(nullptr, item);
  CChangeRepeatView* view = OpenPeriodicity(host);
  ASSERT_NE(nullptr, view);
  RECT client{};
  GetClientRect(view->GetWindow(), &client);
  // "480x640@192" gives 192 / 96 = 2. The division is whole, so the densities in the list are
  // multiples of 96.
  const int scale = std::atoi(std::strchr(GetParam(), '@') + 1) / 96;
  // For a client 240 wide at scale 1, c is 79 and e 119: the repeat combo starts at 89 and is 79
  // wide, and the count edit starts at 178. At 480 and scale 2 they are 159 and 239, giving 179,
  // 159 and 358.
  const int c = (client.right - 2) / 3;
  const int e = (client.right - 2) / 2;
  const RECT repeat = KVViewTestHost::InClient(view->ControlAt(CChangeRepeatView::kRepeat));
  const RECT times = KVViewTestHost::InClient(view->ControlAt(CChangeRepeatView::kTimes));
  const RECT days = KVViewTestHost::InClient(view->ControlAt(CChangeRepeatView::kDays));
  HWND daysLabel = pt::FindWindowByText(u"Days in advance", view->GetWindow());
  ASSERT_NE(nullptr, daysLabel);
  const RECT label = KVViewTestHost::InClient(daysLabel);
  EXPECT_EQ(c + 10 * scale, repeat.left);
  EXPECT_EQ(e - 40 * scale, repeat.right - repeat.left);
  EXPECT_EQ(c + e - 20 * scale, times.left);
  // Only a lower bound, as the view widens this edit when the largest count needs more than 30;
  // the days edit below keeps its width exactly.
  EXPECT_LE(30 * scale, times.right - times.left);
  EXPECT_LE(times.right, client.right);
  EXPECT_EQ(30 * scale, days.right - days.left);
  EXPECT_EQ(c + 50 * scale, label.left);
  EXPECT_EQ(e - 10 * scale, label.right - label.left);
  CKVModel::GetInstance().GetEdit().End();
}

// An upright and a square screen, each at two densities. The part after @ is required, as the
// scale is read from it.
INSTANTIATE_TEST_SUITE_P(Screens, PeriodicityScreenTest,
                         ::testing::Values("240x320@96", "480x640@192", "240x240@96", "480x480@192"));

}  // namespace
