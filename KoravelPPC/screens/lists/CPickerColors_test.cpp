/*
 * Checks the colour table and where each picker mode stores its colour, reading results back
 * through KVSettingsRecords as well as from the account. Every test starts from a profile newly
 * set up by the fixture, so no colour chosen in one test reaches another.
 */
#include "screens/lists/CPickerColors.h"

#include <gtest/gtest.h>

#include "model/CKVAccount.h"
#include "model/CKVPreferences.h"
#include "platform/registry.h"
#include "platform/test_hooks.h"
#include "screens/KVSettingsRecords.h"

namespace {

constexpr COLORREF kWorkspace = RGB(1, 2, 3);

class PickerColorsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(settings.SetupProfile(nullptr, kWorkspace), 0); }
  // Declared before settings so that it is built first and destroyed last, and the settings live
  // wholly within its scope.
  platform::test::ScopedDeviceRoot root;
  CKVPreferences settings;
};

// Samples the first cell, the last and one past it, which falls back to black. Cells 36 and 37
// differ by 1 in blue only, so a slip of one place between them would show.
TEST_F(PickerColorsTest, TheTableHoldsColoursNotIndexes) {
  EXPECT_EQ(CPickerColors::At(0), RGB(255, 255, 255));
  EXPECT_EQ(CPickerColors::At(26), RGB(0, 0, 255));
  EXPECT_EQ(CPickerColors::At(36), RGB(64, 0, 64));
  EXPECT_EQ(CPickerColors::At(37), RGB(64, 0, 65));
  EXPECT_EQ(CPickerColors::At(47), RGB(255, 128, 255));
  EXPECT_EQ(CPickerColors::At(48), RGB(0, 0, 0));
}

TEST_F(PickerColorsTest, ReportAndBudgetRowColoursKeepTheRestOfTheirRecords) {
  ReportDataRecord report = KVSettingsRecords::ReportData(&settings);
  // A field other than the colour is set first, to prove that Store writes back the record it read
  // and not a fresh one.
  report.showEmpty = 1;
  ASSERT_TRUE(settings.SetReportData(report));
  // Reports and budgets need no account, so null is passed.
  ASSERT_TRUE(CPickerColors::Store(CPickerColors::kReportsMode, CPickerColors::At(26), &settings, nullptr));
  const ReportDataRecord stored = KVSettingsRecords::ReportData(&settings);
  EXPECT_EQ(stored.rowColor, RGB(0, 0, 255));
  EXPECT_EQ(stored.showEmpty, 1);

  ASSERT_TRUE(CPickerColors::Store(CPickerColors::kBudgetsMode, CPickerColors::At(4), &settings, nullptr));
  const ViewSettingRecord budget = KVSettingsRecords::BudgetSetting(&settings);
  EXPECT_EQ(budget.rowColor, RGB(255, 0, 0));
  EXPECT_EQ(budget.flags[0], 1) << "the budget columns stay as they were";
  EXPECT_EQ(KVSettingsRecords::ReportData(&settings).rowColor, RGB(0, 0, 255)) << "the other record untouched";

  // 13 is one above kRegisterMode, the highest mode, so it reaches the default case.
  EXPECT_FALSE(CPickerColors::Store(13, RGB(9, 9, 9), &settings, nullptr));
  EXPECT_FALSE(CPickerColors::Store(CPickerColors::kReportsMode, RGB(9, 9, 9), nullptr, nullptr));
  EXPECT_FALSE(CPickerColors::Store(CPickerColors::kRegisterMode, RGB(9, 9, 9), &settings, nullptr))
      << "no current account";
}

// The settings' register colour wins over an account's own and becomes it.
TEST_F(PickerColorsTest, TheRegisterRowColourIsKeptByTheSettingsAndTheAccount) {
  CKVAccount account(nullptr);
  const COLORREF own = account.GetRegisterColor();
  // Must be checked before the Store below, which puts a colour in the settings.
  EXPECT_EQ(KVSettingsRecords::RegisterColour(&settings, account), own) << "none kept yet";
  ASSERT_TRUE(CPickerColors::Store(CPickerColors::kRegisterMode, CPickerColors::At(26), &settings, &account));
  EXPECT_EQ(account.GetRegisterColor(), RGB(0, 0, 255));

  CKVAccount other(nullptr);
  // The order matters: asked without settings, the account still gives its initial colour, while
  // the next lookup, with settings, also changes the account's own colour to blue.
  EXPECT_EQ(KVSettingsRecords::RegisterColour(nullptr, other), own) << "no settings";
  EXPECT_EQ(KVSettingsRecords::RegisterColour(&settings, other), RGB(0, 0, 255));
  EXPECT_EQ(other.GetRegisterColor(), RGB(0, 0, 255)) << "the account keeps it for its file";
}

}  // namespace
