#include "datetime/Calendar.h"

#include <gtest/gtest.h>

namespace {

constexpr SYSTEMTIME Date(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0,
                          WORD second = 0, WORD milliseconds = 0) {
  return SYSTEMTIME{year, month, 0, day, hour, minute, second, milliseconds};
}

TEST(FinletCalendar, FieldsGoToFileTimeAndBackWithTheirWeekday) {
  struct Case {
    SYSTEMTIME time;
    unsigned long long units;
    int dayOfWeek;
  };
  const Case cases[] = {
      {Date(1601, 1, 1), 0ull, 1},
      {Date(1904, 1, 1), finlet::kPalmEpochFileTime, 5},
      {Date(1970, 1, 1, 0, 0, 1, 500), 116444736015000000ull, 4},
      {Date(2024, 2, 29, 23, 59, 59, 999), 133537247999990000ull, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    FILETIME fileTime{};
    ASSERT_TRUE(finlet::CalendarToFileTime(c.time, fileTime));
    EXPECT_EQ(finlet::FileTimeUnits(fileTime), c.units);
    SYSTEMTIME back{};
    finlet::FileTimeToCalendar(fileTime, back);
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wMonth, c.time.wMonth);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek);
    EXPECT_EQ(back.wHour, c.time.wHour);
    EXPECT_EQ(back.wSecond, c.time.wSecond);
    EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
  }
}

TEST(FinletCalendar, FieldsOutsideTheCalendarAreRefused) {
  const SYSTEMTIME refused[] = {Date(2023, 2, 29), Date(2023, 13, 1), Date(1600, 12, 31),
                                Date(2023, 1, 1, 24)};
  for (const SYSTEMTIME& time : refused) {
    FILETIME fileTime{};
    EXPECT_FALSE(finlet::CalendarToFileTime(time, fileTime)) << time.wYear << "-" << time.wMonth;
  }
}

}  // namespace
