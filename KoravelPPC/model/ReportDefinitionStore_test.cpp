/*
 * Exercises ReportDefinitionStore on a CKVModel whose profile lies under a scoped device root. The
 * fixture cases open the settings, edit or save a definition, and then look at the stored record
 * or at a second model opened on the same root, which stands for a restart. The plain cases cover
 * whole-day ranges and a model whose settings are not opened.
 */
#include "model/ReportDefinitionStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/DateUtils.h"
#include "platform/test_hooks.h"

namespace {

SYSTEMTIME Date(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  return time;
}

std::vector<std::uint8_t> Bytes(const ReportDataRecord& record) {
  std::vector<std::uint8_t> bytes(ReportDataRecord::kSize);
  record.Write(bytes.data());
  return bytes;
}

class ReportDefinitionStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test::SetTimeZone("UTC");
    ASSERT_EQ(0, model_.OpenSettings());
  }
  void TearDown() override { platform::test::SetTimeZone(""); }
  CKVPreferences& Settings() { return *model_.GetSettings(); }
  ReportDataRecord Stored() {
    ReportDataRecord record;
    EXPECT_TRUE(Settings().GetReportData(record));
    return record;
  }

  // Declared before model_ so that it is set up first and torn down last, as the model's profile
  // lives under it.
  platform::test::ScopedDeviceRoot root_;
  CKVModel model_;
};

TEST_F(ReportDefinitionStoreTest, NewProfileGivesAnUndefinedReportMadeOnce) {
  ReportDefinition* definition = ReportDefinitionStore::GetReportDefinition(model_);
  ASSERT_NE(nullptr, definition);
  EXPECT_TRUE(ReportDefinitionStore::IsUndefined(*definition));
  // This edit is made only in memory; still finding 2 below shows that the later calls did not
  // rebuild the definition from the profile, where the type is 0.
  definition->type = 2;
  EXPECT_EQ(definition, ReportDefinitionStore::GetReportDefinition(model_));
  EXPECT_EQ(2, ReportDefinitionStore::GetReportDefinition(model_)->type);
}

TEST_F(ReportDefinitionStoreTest, SavedChoiceIsReadBackWholeAfterARestart) {
  ReportDataRecord record = Stored();
  // The record has filter 1 while `chosen` keeps filter 0, so the check after the restart can tell
  // which of the two was stored.
  record.signFilter = 1;
  record.font.SetFaceName(u"Tahoma");
  record.font.pointSize = 10;
  record.rowColor = RGB(1, 2, 3);
  record.reserved124 = 0xA5A5A5A5;
  ASSERT_TRUE(Settings().SetReportData(record));

  ReportDefinition chosen{};
  chosen.type = 1;
  chosen.datePreset = 8;
  chosen.showEmpty = 1;
  chosen.accountIndex = 300;  // beyond one byte
  ReportDefinitionStore::SetDays(chosen, Date(2026, 3, 5, 14, 30), Date(2026, 3, 20, 9));
  ReportDefinitionStore::SaveReportDefinition(model_, chosen);

  const std::vector<std::uint8_t> before = Bytes(record);
  const std::vector<std::uint8_t> after = Bytes(Stored());
  // Account, By, period, start, end and show-empty change; bytes 48-131 stay.
  EXPECT_EQ(300, Stored().accountIndex);
  EXPECT_EQ(1, Stored().by);
  EXPECT_EQ(8, Stored().periodPreset);
  EXPECT_EQ(1, Stored().showEmpty);
  EXPECT_TRUE(std::equal(before.begin() + 48, before.end(), after.begin() + 48));
  EXPECT_EQ(0, Stored().start.wHour);
  EXPECT_EQ(23, Stored().end.wHour);
  EXPECT_EQ(59, Stored().end.wSecond);
  EXPECT_EQ(20, Stored().end.wDay);

  // A new model holds no definition yet, so the one it returns has to come from the profile the
  // first model wrote.
  CKVModel restarted;
  ASSERT_EQ(0, restarted.OpenSettings());
  const ReportDefinition* read = ReportDefinitionStore::GetReportDefinition(restarted);
  ASSERT_NE(nullptr, read);
  // Cut to one byte, the index would come back as 44 (300 - 256).
  EXPECT_EQ(300, +read->accountIndex);  // packed fields are read by value
  EXPECT_EQ(+chosen.start, +read->start);
  EXPECT_EQ(+chosen.end, +read->end);
  EXPECT_EQ(1, +read->type);
  EXPECT_EQ(1, +read->signFilter);  // the chart's side comes from the record
  EXPECT_FALSE(ReportDefinitionStore::IsUndefined(*read));
}

TEST_F(ReportDefinitionStoreTest, AllAccountsStaysMinusOneAndNoDateStaysZero) {
  ReportDefinition chosen{};
  chosen.accountIndex = -1;
  ReportDefinitionStore::SaveReportDefinition(model_, chosen);
  const std::vector<std::uint8_t> bytes = Bytes(Stored());
  EXPECT_EQ(0xFF, bytes[0]);
  EXPECT_EQ(0xFF, bytes[3]);
  // Bytes 12-27 hold the start and 28-43 the end, 16 bytes each.
  for (int i = 12; i < 44; ++i) EXPECT_EQ(0, bytes[i]) << i;
}

TEST(ReportDefinitionStore, CustomDaysCoverTheWholeFirstAndLastDay) {
  platform::test::SetTimeZone("UTC");
  ReportDefinition definition{};
  // Both times of day are dropped, so a `last` that is earlier in the day than `first` still gives
  // one full day.
  ReportDefinitionStore::SetDays(definition, Date(2026, 4, 1, 17, 5, 9), Date(2026, 4, 1, 8));
  EXPECT_EQ(SystemTimeToPalmDateTime(Date(2026, 4, 1)), definition.start);
  EXPECT_EQ(SystemTimeToPalmDateTime(Date(2026, 4, 1, 23, 59, 59)), definition.end);
  // Days outside what the files hold give their first and last instant.
  ReportDefinitionStore::SetDays(definition, Date(1601, 1, 1), Date(9999, 12, 31));
  EXPECT_EQ(0u, definition.start);
  EXPECT_EQ(0xFFFFFFFFu, definition.end);
  // The 32-bit count of seconds from 1904 runs out at 06:28:15 on 6 February 2040. Noon is held at
  // that last instant, which is still the same day, so the start is its midnight, while 23:59:59
  // lies past the end and gives 0xFFFFFFFF.
  ReportDefinitionStore::SetDays(definition, Date(2040, 2, 6, 12), Date(2040, 2, 6, 12));
  EXPECT_EQ(SystemTimeToPalmDateTime(Date(2040, 2, 6)), definition.start);
  EXPECT_EQ(0xFFFFFFFFu, definition.end);
  platform::test::SetTimeZone("");
}

// OpenSettings is not called, so saving stops after the model's copy, which GetReportDefinition
// has to create here first.
TEST(ReportDefinitionStore, WithoutSettingsOnlyTheModelsCopyChanges) {
  CKVModel model;
  ReportDefinition chosen{};
  chosen.type = 2;
  ReportDefinitionStore::SaveReportDefinition(model, chosen);
  ASSERT_NE(nullptr, model.GetReportDefinition());
  EXPECT_EQ(2, model.GetReportDefinition()->type);
}

}  // namespace
