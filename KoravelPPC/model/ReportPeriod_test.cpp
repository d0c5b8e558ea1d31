/*
 * Checks the preset ranges against a fixed clock, and the scaling of monthly amounts up to its
 * limits. Each range case sets the clock, asks for the range and compares both ends as text, so a
 * failure shows readable dates instead of second counts.
 */
#include "ReportPeriod.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "testing/ReportTestData.h"

namespace {

using report_test::FixedClock;
using report_test::Utc;

std::string Text(PalmDateTime time) {
  PalmDateTimeFields f{};
  PalmDateTimeToFields(time, f);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
  return text;
}

struct RangeCase {
  int year, month, day;
  int preset;
  const char* start;
  const char* end;
};

// Several dates sit on an edge: 31 March has no counterpart in February, 2028 is a leap year, and
// 10 February puts the previous quarter in the year before.
TEST(ReportPeriodTest, PresetRangesFromNow) {
  const RangeCase cases[] = {
      {2026, 3, 15, 0, "2026-02-13 00:00:00", "2026-03-15 23:59:59"},  // 31 days with today
      {2026, 3, 15, 1, "2025-12-15 00:00:00", "2026-03-15 23:59:59"},
      {2026, 1, 10, 2, "2025-12-01 00:00:00", "2025-12-31 23:59:59"},
      {2026, 3, 31, 2, "2026-02-01 00:00:00", "2026-02-28 23:59:59"},
      {2026, 2, 10, 3, "2025-10-01 00:00:00", "2025-12-31 23:59:59"},
      {2026, 8, 10, 3, "2026-04-01 00:00:00", "2026-06-30 23:59:59"},
      {2026, 3, 15, 4, "2025-01-01 00:00:00", "2025-12-31 23:59:59"},
      {2028, 2, 10, 5, "2028-02-01 00:00:00", "2028-02-29 23:59:59"},
      {2026, 11, 30, 6, "2026-10-01 00:00:00", "2026-12-31 23:59:59"},
      {2026, 3, 15, 7, "2026-01-01 00:00:00", "2026-12-31 23:59:59"},
  };
  platform::test::ScopedDeviceRoot root;
  for (const RangeCase& c : cases) {
    // At 23:00 the time of day has to be cleared for the start and moved up for the end.
    FixedClock clock(Utc(c.year, c.month, c.day, 23));
    PalmDateTime start = 0, end = 0;
    GetReportDateRange(c.preset, start, end);
    EXPECT_EQ(Text(start), c.start) << "preset " << c.preset << " on " << c.month << "/" << c.day;
    EXPECT_EQ(Text(end), c.end) << "preset " << c.preset << " on " << c.month << "/" << c.day;
  }
}

TEST(ReportPeriodTest, CustomAndUnknownPresetsLeaveTheDates) {
  for (int preset : {8, 9, -1}) {
    PalmDateTime start = 111, end = 222;
    GetReportDateRange(preset, start, end);
    EXPECT_EQ(start, 111u);
    EXPECT_EQ(end, 222u);
  }
}

TEST(ReportPeriodTest, BudgetsScaleToQuartersAndYears) {
  // Indexed by preset; 9 is no preset and counts as one month. -250 a month gives -750 for a
  // quarter and -3000 for a year.
  const std::int64_t expected[] = {-250, -250, -250, -750, -3000, -250, -750, -3000, -250, -250};
  for (int preset = 0; preset <= 9; ++preset) EXPECT_EQ(ScaleAmountToPeriod(preset, -250), expected[preset]) << preset;
  // Held at the ends of the 64-bit range.
  constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kBottom = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(ScaleAmountToPeriod(kPresetThisYear, kTop), kTop);
  // kTop is 3q + 1, so three times q still fits, one below the top, while three times q + 1 would
  // pass it by 2 and is held.
  EXPECT_EQ(ScaleAmountToPeriod(kPresetLastQuarter, kTop / 3), kTop / 3 * 3);
  EXPECT_EQ(ScaleAmountToPeriod(kPresetThisQuarter, kTop / 3 + 1), kTop);
  EXPECT_EQ(ScaleAmountToPeriod(kPresetLastYear, kBottom / 11), kBottom);
  EXPECT_EQ(ScaleAmountToPeriod(kPresetLast30Days, kBottom), kBottom);
}

}  // namespace
