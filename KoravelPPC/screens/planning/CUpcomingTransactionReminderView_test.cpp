/*
 * Starts the program with a pending reminder and checks which view comes up, then what each menu
 * command leaves in the registry and whether it asks the program to quit. StartWithReminder sets
 * the scene, the host sends the commands, and Reminder and QuitPosted read the results from
 * outside the view.
 */
#include "screens/planning/CUpcomingTransactionReminderView.h"

#include <gtest/gtest.h>

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/CKVRegistry.h"
#include "model/DateUtils.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

std::u16string ReminderKey() { return std::u16string(settings::kRootKeyPath) + u"\\" + settings::kReminderKeyName; }
DWORD Reminder(const char16_t* value) { return CKVRegistry::ReadDWord(HKEY_CURRENT_USER, ReminderKey(), value, 99); }
// PM_REMOVE takes the quit message out of the queue, so none is left over for a later test. A
// second call finds nothing unless another quit was posted, so ask once per command.
bool QuitPosted() {
  MSG quit{};
  return PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

class ReminderViewTest : public ::testing::Test {
 protected:
  // The user left the program with a reminder that has come due since.
  void StartWithReminder(PalmDateTime due) {
    // Status and due time must be in the model before the host starts, because the start itself
    // decides whether the reminder comes up.
    CKVModel& model = CKVModel::GetInstance();
    model.SetReminderStatus(1);
    model.SetNearestReminderTime(due);
    host_.StandInFor({kAccountsSummaryView, kUnlockView});
    host_.Start();
  }
  void StartDue() { StartWithReminder(GetToday(kDayBoundaryNone) - 60); }
  void TearDown() override { host_.KeepPictureOnFailure("Reminder"); }

  KVViewTestHost host_;
};

TEST_F(ReminderViewTest, ADueReminderComesBeforeTheDataAndDoneClearsItAndEndsTheProgram) {
  StartDue();
  ASSERT_EQ(kReminderView, host_.CurrentView());
  // The reminder runs before the data are loaded, so Done and Snooze have to work on a model that
  // is not initialised.
  EXPECT_FALSE(CKVModel::GetInstance().IsInitialized());
  EXPECT_EQ(u"There are several upcoming transactions are due in Koravel.",
            KVViewTestHost::Text(host_.View<CUpcomingTransactionReminderView>()->GetMessageLabel()));
  EXPECT_EQ(1u, Reminder(settings::kReminderStatus));
  host_.Command(kReminderDoneCommand);
  EXPECT_EQ(0u, Reminder(settings::kReminderStatus));
  EXPECT_TRUE(QuitPosted());
}

TEST_F(ReminderViewTest, SnoozePutsTheReminderOffAndKeepsItPending) {
  StartDue();
  ASSERT_EQ(kReminderView, host_.CurrentView());
  host_.Command(kReminderSnoozeCommand);
  EXPECT_EQ(120u, Reminder(settings::kSnoozedTime));
  EXPECT_EQ(1u, Reminder(settings::kReminderStatus));
  EXPECT_TRUE(QuitPosted());
}

TEST_F(ReminderViewTest, GotoGoesOnIntoTheProgramAsAStartWithoutTheReminder) {
  StartDue();
  host_.Command(kReminderGotoCommand);
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  EXPECT_TRUE(CKVModel::GetInstance().IsInitialized());
  EXPECT_EQ(0u, Reminder(settings::kReminderStatus));  // taken back by the load
  EXPECT_FALSE(QuitPosted());
}

// A status of 1 is not enough to bring the reminder up: with the due time 3600 seconds ahead the
// start goes to the accounts summary.
TEST_F(ReminderViewTest, AReminderNotYetDueLeavesTheStartAsItWas) {
  StartWithReminder(GetToday(kDayBoundaryNone) + 3600);
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
}

}  // namespace
