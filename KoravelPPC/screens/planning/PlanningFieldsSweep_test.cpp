// What a person types into the amount and digit fields of the planning
// views is what they store, however the field is reached and typed, at the
// four screen sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/CScheduledItem.h"
#include "model/DateUtils.h"
#include "screens/planning/CBudgetAmountView.h"
#include "screens/planning/CChangeRepeatView.h"
#include "testing/BudgetViewsTestData.h"
#include "testing/KVTypedFieldSweep.h"

namespace {

using namespace kv_test;
using namespace budget_test;

// Both suites below run once per entry, so the two tests make eight cases. The string sets up the
// fixture and also ends the name of the picture kept on failure.
constexpr const char* kScreens[] = {"240x320@96", "480x640@192", "240x240@96", "480x480@192"};

class BudgetAmountSweepTest : public BudgetViewsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  BudgetAmountSweepTest() : BudgetViewsTest(GetParam()) {}
  void TearDown() override { host_.KeepPictureOnFailure(std::string("BudgetAmountSweep-") + GetParam()); }
};

// A category with no budget shows "0.00"; a withdrawal is stored negative.
TEST_P(BudgetAmountSweepTest, StoresTheTypedBudget) {
  Prepare();
  KVTypedFieldSweep sweep(host_);
  sweep.Run({"the budget amount",
             [&] {
               while (host_.CurrentView() != kAccountsSummaryView) host_.Back();
               // Without zeroing the budget here, a -30000 left by an earlier pass could let a
               // later one succeed even if its typing were lost.
               CKVCategoryList* categories = nullptr;
               KVViewTestHost::Data().GetCategoryList(&categories);
               categories->SetBudget(food_, 0);
               OpenFromLine(u"Food", kBudgetAmountEvent);
               return CBudgetAmountView::PeekInstance()->ControlAt(CBudgetAmountView::kAmount);
             },
             false, u"300",
             [&] {
               // Done has to come before the read, because the result is taken from the stored
               // category and not from the field. Typing 300 means 300.00, kept in hundredths with
               // the sign of a withdrawal: -30000.
               host_.Command(kFormDoneCommand);
               return std::to_string(CategoryBudget(food_));
             },
             "-30000", u"0.00"});
}

INSTANTIATE_TEST_SUITE_P(Screens, BudgetAmountSweepTest, ::testing::ValuesIn(kScreens));

class PeriodicitySweepTest : public ::testing::TestWithParam<const char*> {
 protected:
  PeriodicitySweepTest() : host_(GetParam()) {}
  void SetUp() override {
    host_.StartOnData({kAccountsSummaryView, kScheduledTransactionsView, kNewScheduledTransactionView});
  }
  void TearDown() override {
    host_.KeepPictureOnFailure(std::string("PeriodicitySweep-") + GetParam());
    // The model is a singleton, so an edit left open here would still be there for the next test.
    CKVModel::GetInstance().GetEdit().End();
  }

  KVViewTestHost host_;
};

// A new scheduled transaction that reminds no day ahead: its days field
// holds "0".
TEST_P(PeriodicitySweepTest, StoresTheTypedDaysInAdvance) {
  KVTypedFieldSweep sweep(host_);
  CScheduledItem* edited = nullptr;
  sweep.Run({"the days in advance",
             [&] {
               // The opener can run again while the previous pass's edit is open, so that edit is
               // ended before the views are backed out of and a fresh item is started.
               CKVModel::GetInstance().GetEdit().End();
               while (host_.CurrentView() != kAccountsSummaryView) host_.Back();
               auto item = std::make_unique<CScheduledItem>();
               item->SetNextDate(GetToday(kDayBoundaryStart));
               item->SetFrequency(5);
               item->SetRemainingCount(CScheduledItem::kNoLimit);
               item->SetReminderType(CKVModel::kRemind);
               item->SetReminderDays(0);
               // Ownership of the item moves into the edit. The pointer is captured by reference
               // and set again at each opening, so the closing lambda reads the item of the
               // current pass.
               edited = CKVModel::GetInstance().GetEdit().StartScheduledItem(std::move(item),
                                                                             kNewScheduledTransactionView, 0, nullptr);
               host_.Navigate(kHomeEditScheduledCommand);
               host_.Navigate(kScheduledNewCommand);
               host_.Navigate(kTxnPeriodicityEvent);
               CChangeRepeatView* view = CChangeRepeatView::PeekInstance();
               // A null instance means the view did not open; the sweep then gets a null control
               // instead of a call through a null pointer.
               return view != nullptr ? view->ControlAt(CChangeRepeatView::kDays) : nullptr;
             },
             false, u"3",
             [&] {
               host_.Command(CChangeRepeatView::PeekInstance()->GetWindow(), kAddEditDoneCommand);
               // The days are read from the edited item, so this checks what Done carried over
               // from the field.
               return std::to_string(edited->GetReminderDays());
             },
             "3", u"0"});
}

INSTANTIATE_TEST_SUITE_P(Screens, PeriodicitySweepTest, ::testing::ValuesIn(kScreens));

}  // namespace
