/*
 * Checks how stored budget choices become the model's definition and how saving one writes them
 * back. The mapping functions are tested alone; the fixture's tests go through real settings
 * opened under a temporary device root, and the last test leaves the settings unopened. Expected
 * presets are two above their stored index.
 */
#include "model/BudgetDefinitionStore.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/ViewSettingRecord.h"
#include "platform/test_hooks.h"

namespace {

class BudgetDefinitionStoreTest : public ::testing::Test {
 protected:
  // Has to succeed before Settings() is used, which dereferences the pointer unchecked.
  void SetUp() override { ASSERT_EQ(0, model_.OpenSettings()); }
  CKVPreferences& Settings() { return *model_.GetSettings(); }

  // Declared before the model so that the root is in place when the model is built and outlasts
  // its destruction.
  platform::test::ScopedDeviceRoot root_;
  CKVModel model_;
};

TEST(BudgetDefinitionStore, PeriodIndexGivesItsCalendarPresetAndOutOfRangeReadsAsLastMonth) {
  const struct {
    std::int32_t index;
    std::uint8_t preset;
  } cases[] = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 2}, {200, 2}, {-1, 2}};
  // The indexes 6, 200 and -1 lie outside 0-5 and fall back to 0, hence preset 2.
  for (const auto& c : cases) EXPECT_EQ(c.preset, BudgetDefinitionStore::PresetFromIndex(c.index)) << c.index;
  EXPECT_EQ(2, BudgetDefinitionStore::ByFromStored(2));
  EXPECT_EQ(0, BudgetDefinitionStore::ByFromStored(3));
  EXPECT_EQ(0, BudgetDefinitionStore::ByFromStored(-1));
}

TEST_F(BudgetDefinitionStoreTest, FirstUseReadsTheStoredRecordAndLaterChangesDoNotReachIt) {
  ViewSettingRecord record;
  record.by = 1;
  record.period = 5;
  record.showEmpty = 1;
  ASSERT_TRUE(Settings().SetBudgetSetting(record));
  BudgetDefinition* definition = BudgetDefinitionStore::GetBudgetDefinition(model_);
  ASSERT_NE(nullptr, definition);
  EXPECT_EQ(1, definition->type);
  EXPECT_EQ(7, definition->datePreset);
  EXPECT_EQ(1, definition->showEmpty);
  // A changed record must not show in the definition already made, so the type stays 1 and the
  // pointer stays the same.
  record.by = 2;
  ASSERT_TRUE(Settings().SetBudgetSetting(record));
  EXPECT_EQ(definition, BudgetDefinitionStore::GetBudgetDefinition(model_));
  EXPECT_EQ(1, definition->type);
}

TEST_F(BudgetDefinitionStoreTest, DamagedStoredChoicesReadAsPayeeAndLastMonth) {
  ViewSettingRecord record;
  // Both values lie past their ranges, 0-2 for the type and 0-5 for the period, and each falls
  // back separately.
  record.by = 7;
  record.period = 9;
  ASSERT_TRUE(Settings().SetBudgetSetting(record));
  const BudgetDefinition* definition = BudgetDefinitionStore::GetBudgetDefinition(model_);
  ASSERT_NE(nullptr, definition);
  EXPECT_EQ(0, definition->type);
  EXPECT_EQ(2, definition->datePreset);
}

TEST_F(BudgetDefinitionStoreTest, SaveWritesItsThreeFieldsAndKeepsTheRestOfTheRecord) {
  // Sets colour, flag and font size explicitly, so that there is content outside the three saved
  // fields to be preserved.
  ViewSettingRecord record = ViewSettingRecord::BudgetDefaults(RGB(1, 2, 3));
  record.flags[2] = 1;
  record.font.pointSize = 12;
  ASSERT_TRUE(Settings().SetBudgetSetting(record));
  std::uint8_t before[ViewSettingRecord::kSize];
  record.Write(before);

  // The 5 is a stored index: the model must show preset 7, while the record keeps 5.
  BudgetDefinitionStore::SaveBudgetDefinition(model_, BudgetDefinition{2, 5, 1});
  EXPECT_EQ(7, model_.GetBudgetDefinition()->datePreset);
  EXPECT_EQ(2, model_.GetBudgetDefinition()->type);
  ViewSettingRecord stored;
  ASSERT_TRUE(Settings().GetBudgetSetting(stored));
  EXPECT_EQ(2, stored.by);
  EXPECT_EQ(5, stored.period);
  EXPECT_EQ(1, stored.showEmpty);
  std::uint8_t after[ViewSettingRecord::kSize];
  stored.Write(after);
  // The saved fields are compared by value above; from byte 9 on the written record has to be
  // identical.
  EXPECT_EQ(0, std::memcmp(before + 9, after + 9, ViewSettingRecord::kSize - 9));
}

TEST(BudgetDefinitionStoreWithoutSettings, OnlyTheModelsCopyChanges) {
  platform::test::ScopedDeviceRoot root;
  CKVModel model;
  // No definition exists yet, so the save has to create one before filling it; index 1 becomes
  // preset 3.
  BudgetDefinitionStore::SaveBudgetDefinition(model, BudgetDefinition{1, 1, 0});
  ASSERT_NE(nullptr, model.GetBudgetDefinition());
  EXPECT_EQ(1, model.GetBudgetDefinition()->type);
  EXPECT_EQ(3, model.GetBudgetDefinition()->datePreset);
}

}  // namespace
