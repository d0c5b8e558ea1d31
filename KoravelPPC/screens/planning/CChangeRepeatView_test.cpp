#include "screens/planning/CChangeRepeatView.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/CKVModel.h"
#include "model/CScheduledItem.h"
#include "model/DateUtils.h"
#include "screens/KVViewTestHost.h"

namespace {

using namespace kv_test;

constexpr NavEvent kEditScheduledFromHome = 10389;
constexpr NavEvent kPeriodicityEvent = 15;

class PeriodicityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.StartOnData({kAccountsSummaryView, kScheduledTransactionsView, kNewScheduledTransactionView});
    // As the transaction editor starts a new scheduled transaction.
    item_ = std::make_unique<CScheduledItem>();
    item_->SetNextDate(GetToday(kDayBoundaryStart));
    item_->SetFrequency(5);
    item_->SetRemainingCount(CScheduledItem::kNoLimit);
    item_->SetReminderType(0);
    CKVModel::GetInstance().SetEditScheduledItem(item_.get());
  }
  void TearDown() override {
    host_.KeepPictureOnFailure("Periodicity");
    CKVModel::GetInstance().SetEditScheduledItem(nullptr);
  }
  void Open() {
    host_.Navigate(kEditScheduledFromHome);
    host_.Navigate(kScheduledNewCommand);
    host_.Navigate(kPeriodicityEvent);
    ASSERT_EQ(kPeriodicityView, host_.CurrentView());
    view_ = CChangeRepeatView::PeekInstance();
    ASSERT_NE(nullptr, view_);
  }
  HWND At(CChangeRepeatView::Control control) const { return view_->ControlAt(control); }
  int Selection(CChangeRepeatView::Control control) const {
    return static_cast<int>(SendMessageW(At(control), CB_GETCURSEL, 0, 0));
  }
  void Command(UINT id) {
    pt::ScriptModalAnswer(IDOK);
    host_.Command(view_->GetWindow(), id);
  }

  KVViewTestHost host_;
  std::unique_ptr<CScheduledItem> item_;
  CChangeRepeatView* view_ = nullptr;
};

TEST_F(PeriodicityTest, ANewScheduleShowsMonthlyIndefinitelyAndManuallyWithTheEditsOff) {
  Open();
  EXPECT_EQ(5, Selection(CChangeRepeatView::kFrequency));
  EXPECT_EQ(0, Selection(CChangeRepeatView::kRepeat));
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
  KVViewTestHost::SetText(At(CChangeRepeatView::kTimes), u"70000");
  Command(kAddEditDoneCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(u"Enter the number of times as a whole number from 1 to 65534."));
  EXPECT_EQ(kPeriodicityView, host_.CurrentView());
  EXPECT_EQ(At(CChangeRepeatView::kTimes), GetFocus());
  EXPECT_EQ(5, item_->GetFrequency());  // nothing stored
  EXPECT_EQ(CScheduledItem::kNoLimit, item_->GetRemainingCount());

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

TEST_F(PeriodicityTest, CancelLeavesTheItemAsItWas) {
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

}  // namespace
