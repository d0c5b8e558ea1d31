/*
 * Checks that calendar fields convert to the exact FILETIME count and back without loss, and that
 * fields outside the calendar are refused.
 */
#include "datetime/Calendar.h"

#include <gtest/gtest.h>

namespace {

// Takes the year first, while the struct is filled from second up to year.
constexpr PalmDateTimeFields Fields(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                                    std::uint16_t hour = 0, std::uint16_t minute = 0,
                                    std::uint16_t second = 0) {
  return PalmDateTimeFields{second, minute, hour, day, month, year};
}

TEST(FinletCalendar, FieldsGoToFileTimeAndBack) {
  struct Case {
    PalmDateTimeFields fields;
    unsigned long long units;
  };
  // Units are 100 ns, so one second past the Unix epoch, 116444736000000000, adds 10000000.
  const Case cases[] = {
      {Fields(1601, 1, 1), 0ull},
      {Fields(1904, 1, 1), finlet::kPalmEpochFileTime},
      {Fields(1970, 1, 1, 0, 0, 1), 116444736010000000ull},
      {Fields(2024, 2, 29, 23, 59, 59), 133537247990000000ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    FILETIME fileTime{};
    ASSERT_TRUE(finlet::FieldsToFileTime(c.fields, fileTime));
    EXPECT_EQ(finlet::FileTimeUnits(fileTime), c.units);
    PalmDateTimeFields back{};
    finlet::FileTimeToFields(fileTime, back);
    EXPECT_EQ(back.year, c.fields.year);
    EXPECT_EQ(back.month, c.fields.month);
    EXPECT_EQ(back.day, c.fields.day);
    EXPECT_EQ(back.hour, c.fields.hour);
    EXPECT_EQ(back.minute, c.fields.minute);
    EXPECT_EQ(back.second, c.fields.second);
  }
}

TEST(FinletCalendar, FieldsOutsideTheCalendarAreRefused) {
  // 2023 has no 29 February, 1600 lies before FILETIME's first year, 1601, and hours end at 23.
  const PalmDateTimeFields refused[] = {Fields(2023, 2, 29), Fields(2023, 13, 1), Fields(1600, 12, 31),
                                        Fields(2023, 1, 1, 24)};
  for (const PalmDateTimeFields& fields : refused) {
    FILETIME fileTime{};
    EXPECT_FALSE(finlet::FieldsToFileTime(fields, fileTime)) << fields.year << "-" << fields.month;
  }
}

}  // namespace
