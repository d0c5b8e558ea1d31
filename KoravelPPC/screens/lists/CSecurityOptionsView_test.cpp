/*
 * Opens the lock delay view from the summary and checks what the list shows and what OK and Cancel
 * leave in the settings. Tests that need a particular stored state write it before opening the
 * view, because the list is filled from the settings at that moment. Deadlines are compared with
 * the clock read before and after the command.
 */
#include "screens/lists/CSecurityOptionsView.h"

#include <gtest/gtest.h>

#include "model/CKVPreferences.h"
#include "model/DateUtils.h"
#include "platform/test_hooks.h"
#include "testing/KVViewTestHost.h"

namespace {

using AccountViewsHost = kv_test::KVViewTestHost;

class SecurityOptionsViewTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.StartOnData({kAccountsSummaryView}); }

  CSecurityOptionsView& Open() {
    host_.Navigate(kHomeSecurityOptionsCommand);
    // A fatal assertion needs a function returning void, so this one that returns a reference uses
    // EXPECT.
    EXPECT_EQ(kSecurityOptionsView, host_.CurrentView());
    return *CSecurityOptionsView::PeekInstance();
  }
  static int Shown(const CSecurityOptionsView& view) {
    return static_cast<int>(SendMessageW(view.GetCombo(), CB_GETCURSEL, 0, 0));
  }
  static void Choose(const CSecurityOptionsView& view, int index) {
    AccountViewsHost::Choose(view.GetCombo(), index);
  }
  static CKVPreferences& Settings() { return *CKVModel::GetInstance().GetSettings(); }

  AccountViewsHost host_;
};

TEST_F(SecurityOptionsViewTest, ANewProfileShowsImmediatelyAmongTheNineChoicesInOrder) {
  CSecurityOptionsView& view = Open();
  ASSERT_EQ(kLockDelayChoices, SendMessageW(view.GetCombo(), CB_GETCOUNT, 0, 0));
  EXPECT_EQ(0, Shown(view));
  EXPECT_EQ(view.GetCombo(), GetFocus());
  WCHAR last[40] = {};
  // Entry 8 is the last of nine; its text fixes the end of the order on which the stored index
  // relies.
  SendMessageW(view.GetCombo(), CB_GETLBTEXT, 8, reinterpret_cast<LPARAM>(last));
  EXPECT_EQ(std::u16string(u"After 30 Minutes"), last);
}

TEST_F(SecurityOptionsViewTest, OkStoresTheChoiceAndADeadlineFromNow) {
  CSecurityOptionsView& view = Open();
  Choose(view, 8);
  PalmDateTime before = GetToday(0);
  host_.Command(view.GetWindow(), kSecurityOptionsOkCommand);
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  EXPECT_EQ(8u, Settings().GetLockTime());
  // Thirty minutes are 1800 seconds. Bounding the deadline from both sides keeps the test correct
  // if the clock ticks during the command.
  EXPECT_GE(Settings().GetLockSecurityTime(), before + 1800);
  EXPECT_LE(Settings().GetLockSecurityTime(), GetToday(0) + 1800);
}

// The delay and its deadline are one write: a commit that fails (or a
// kill before it) keeps neither.
TEST_F(SecurityOptionsViewTest, OkStoresTheChoiceAndItsDeadlineTogetherOrNeither) {
  Settings().SetLockTime(3);
  Settings().SetLockSecurityTime(1234);
  CSecurityOptionsView& view = Open();
  Choose(view, 8);
  // Switched on only after the starting values are written, so the failure hits the commit made by
  // OK. It is switched off again before the results are read.
  platform::test::FailRegistryCommits(1);
  host_.Command(view.GetWindow(), kSecurityOptionsOkCommand);
  platform::test::FailRegistryCommits(0);
  EXPECT_EQ(3u, Settings().GetLockTime());
  EXPECT_EQ(1234u, Settings().GetLockSecurityTime());
}

TEST_F(SecurityOptionsViewTest, CancelStoresNothing) {
  Settings().SetLockTime(3);
  Settings().SetLockSecurityTime(1234);
  CSecurityOptionsView& view = Open();
  EXPECT_EQ(3, Shown(view));
  // Differs from the stored 3, so an accidental write would show.
  Choose(view, 6);
  host_.Command(view.GetWindow(), kSecurityOptionsCancelCommand);
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  EXPECT_EQ(3u, Settings().GetLockTime());
  EXPECT_EQ(1234u, Settings().GetLockSecurityTime());
}

TEST_F(SecurityOptionsViewTest, AStoredValueOutsideTheChoicesSelectsNoneAndLocksFromNow) {
  Settings().SetLockTime(12);
  CSecurityOptionsView& view = Open();
  EXPECT_EQ(-1, Shown(view));
  PalmDateTime before = GetToday(0);
  host_.Command(view.GetWindow(), kSecurityOptionsOkCommand);
  // The missing selection, -1, is stored as an unsigned value. The deadline gets no delay added
  // and so lies between the two clock readings.
  EXPECT_EQ(0xFFFFFFFFu, Settings().GetLockTime());
  EXPECT_GE(Settings().GetLockSecurityTime(), before);
  EXPECT_LE(Settings().GetLockSecurityTime(), GetToday(0));
}

}  // namespace
