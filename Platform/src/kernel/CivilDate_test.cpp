/*
 * Checks the civil date functions against a table of known days, then against a calendar stepped
 * one day at a time, and last checks month lengths and leap years. The stepped calendar relies on
 * DaysInMonth, which the last test covers separately.
 */
#include "platform/civil_date.h"

#include <gtest/gtest.h>

namespace {

// The weekday counts from 0 for Sunday, so the epoch's Thursday is 4.
struct KnownDay {
  int year, month, day;
  std::int64_t daysFrom1970;
  int dayOfWeek;
};

// Days either side of the epoch, the first FILETIME day, the ends of the
// PalmDateTime range, century years and the last four-digit year.
constexpr KnownDay kKnownDays[] = {
    {1970, 1, 1, 0, 4},        {1969, 12, 31, -1, 3},   {1601, 1, 1, -134774, 1},
    {1904, 1, 1, -24107, 5},   {2040, 2, 6, 25603, 1},  {2000, 2, 29, 11016, 2},
    {1900, 3, 1, -25508, 4},   {2100, 2, 28, 47540, 0}, {9999, 12, 31, 2932896, 5},
};

TEST(CivilDate, KnownDaysConvertBothWays) {
  for (const KnownDay& known : kKnownDays) {
    SCOPED_TRACE(testing::Message() << known.year << "-" << known.month << "-" << known.day);
    EXPECT_EQ(platform::DaysFromCivil(known.year, known.month, known.day), known.daysFrom1970);
    EXPECT_EQ(platform::DayOfWeek(known.year, known.month, known.day), known.dayOfWeek);
    int year = 0, month = 0, day = 0;
    platform::CivilFromDays(known.daysFrom1970, year, month, day);
    EXPECT_EQ(year, known.year);
    EXPECT_EQ(month, known.month);
    EXPECT_EQ(day, known.day);
  }
}

TEST(CivilDate, EveryDayOfFourCenturiesFollowsTheDayBefore) {
  const std::int64_t first = platform::DaysFromCivil(1800, 1, 1);
  int year = 1800, month = 1, day = 1;
  // 146097 days are one full cycle of 400 years, here 1800 to 2199. It holds day counts on both
  // sides of 0, century years without a leap day, and 2000 with one.
  for (std::int64_t days = first; days < first + 146097; ++days) {
    int y = 0, m = 0, d = 0;
    platform::CivilFromDays(days, y, m, d);
    // Stops at the first mismatch, since the days after it would fail too.
    ASSERT_EQ(y, year);
    ASSERT_EQ(m, month);
    ASSERT_EQ(d, day);
    if (++day > platform::DaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) month = 1, ++year;
    }
  }
}

TEST(CivilDate, MonthLengthsAndLeapYears) {
  EXPECT_TRUE(platform::IsLeapYear(2000));
  EXPECT_TRUE(platform::IsLeapYear(2024));
  EXPECT_FALSE(platform::IsLeapYear(1900));
  EXPECT_FALSE(platform::IsLeapYear(2023));
  EXPECT_EQ(platform::DaysInMonth(2000, 2), 29);
  EXPECT_EQ(platform::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(platform::DaysInMonth(2023, 4), 30);
  EXPECT_EQ(platform::DaysInMonth(2023, 12), 31);
  // Months outside 1 to 12 have length 0 and do not read past the table.
  EXPECT_EQ(platform::DaysInMonth(2023, 0), 0);
  EXPECT_EQ(platform::DaysInMonth(2023, 13), 0);
}

}  // namespace
