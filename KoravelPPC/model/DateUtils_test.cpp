/*
 * Checks the date functions against expected values that do not come from them: literal texts,
 * known constants and the calendar count in Palm. Fields and Utc build inputs, and Text turns
 * fields into one string, so that a single comparison covers all six. The tests that depend on the
 * current time use the DateNow fixture, which fixes both clock and time zone and resets them
 * afterwards.
 */
#include "model/DateUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {

// Seconds since 1904-01-01 of a calendar date and time, counted here
// independently of the code under test.
PalmDateTime Palm(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  long days = 0;
  // 1904 is itself a leap year, so the first step adds 366.
  for (int y = 1904; y < year; ++y) days += (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
  static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m < month; ++m) {
    days += kMonthDays[m - 1];
    // The leap day is added once February has been passed, that is for dates from 1 March on.
    // Palm(1904, 3, 1) counts 31 + 28 + 1 = 60 days.
    if (m == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ++days;
  }
  // Day 1 is no distance into its month, which makes Palm(1904, 1, 1) come out as 0.
  days += day - 1;
  // By 2024 the count is past 2147483647, so the sum relies on a 64-bit long; the result fits the
  // unsigned 32 bits of the range up to 2040.
  return static_cast<PalmDateTime>(days * 86400L + hour * 3600L + minute * 60L + second);
}

PalmDateTimeFields Fields(int year, int month, int day, int hour = 0, int minute = 0,
                          int second = 0) {
  PalmDateTimeFields f{};
  f.second = static_cast<std::uint16_t>(second);
  f.minute = static_cast<std::uint16_t>(minute);
  f.hour = static_cast<std::uint16_t>(hour);
  f.day = static_cast<std::uint16_t>(day);
  f.month = static_cast<std::uint16_t>(month);
  f.year = static_cast<std::uint16_t>(year);
  return f;
}

std::string Text(const PalmDateTimeFields& f) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                f.minute, f.second);
  return text;
}

SYSTEMTIME Utc(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  return t;
}

TEST(GetDaysInMonth, Table) {
  struct Case {
    int month, year, days;
  };
  // February is tried in a common year, a leap year and three century years: 1900 and 2100 are not
  // divisible by 400 and have 28 days, 2000 is and has 29. Months 0 and 13 take the fallback of
  // 31.
  const Case cases[] = {{1, 2023, 31}, {2, 2023, 28}, {2, 2024, 29}, {2, 1900, 28}, {2, 2000, 29},
                        {2, 2100, 28}, {3, 2023, 31}, {4, 2023, 30}, {6, 2023, 30}, {9, 2023, 30},
                        {11, 2023, 30}, {12, 2023, 31}, {7, 2023, 31}, {8, 2023, 31},
                        {0, 2023, 31}, {13, 2023, 31}};
  for (const Case& c : cases) EXPECT_EQ(c.days, GetDaysInMonth(c.month, c.year)) << c.month << "/" << c.year;
}

TEST(PreviousMonth, Table) {
  struct Case {
    PalmDateTimeFields in;
    const char* out;
  };
  // The January row shows the year stepping back with the month; in the others only the month
  // moves.
  const Case cases[] = {
      {Fields(2024, 3, 31, 10, 20, 30), "2024-02-31 10:20:30"},  // the day is kept
      {Fields(2024, 1, 15), "2023-12-15 00:00:00"},
      {Fields(2024, 12, 1), "2024-11-01 00:00:00"},
  };
  for (const Case& c : cases) {
    PalmDateTimeFields f = c.in;
    PreviousMonth(f);
    EXPECT_EQ(c.out, Text(f));
  }
}

TEST(DayFields, StartAndEndOfDay) {
  PalmDateTimeFields f = Fields(2024, 5, 6, 7, 8, 9);
  SetFieldsStartOfDay(f);
  EXPECT_EQ("2024-05-06 00:00:00", Text(f));
  // Works on the fields the first call has zeroed, so the end of day must set all three again.
  SetFieldsEndOfDay(f);
  EXPECT_EQ("2024-05-06 23:59:59", Text(f));
}

TEST(QuarterRange, Table) {
  struct Case {
    int month, year;
    const char* start;
    const char* end;
    const char* previousStart;
    const char* previousEnd;
  };
  // The rows hold the first and the last month of each quarter, where a slip in the rounding would
  // show. The first quarter's rows also take the previous range into 2023.
  const Case cases[] = {
      {1, 2024, "2024-01-01", "2024-03-31", "2023-10-01", "2023-12-31"},
      {2, 2024, "2024-01-01", "2024-03-31", "2023-10-01", "2023-12-31"},
      {3, 2024, "2024-01-01", "2024-03-31", "2023-10-01", "2023-12-31"},
      {4, 2024, "2024-04-01", "2024-06-30", "2024-01-01", "2024-03-31"},
      {6, 2024, "2024-04-01", "2024-06-30", "2024-01-01", "2024-03-31"},
      {7, 2024, "2024-07-01", "2024-09-30", "2024-04-01", "2024-06-30"},
      {9, 2024, "2024-07-01", "2024-09-30", "2024-04-01", "2024-06-30"},
      {10, 2024, "2024-10-01", "2024-12-31", "2024-07-01", "2024-09-30"},
      {12, 2024, "2024-10-01", "2024-12-31", "2024-07-01", "2024-09-30"},
  };
  for (const Case& c : cases) {
    // The two odd times prove that the time fields are kept. The end starts as an unrelated date
    // in 1999, so a date field left unset would be noticed.
    PalmDateTimeFields start = Fields(c.year, c.month, 17, 1, 2, 3);
    PalmDateTimeFields end = Fields(1999, 9, 9, 23, 59, 58);
    GetQuarterRange(start, end);
    EXPECT_EQ(std::string(c.start) + " 01:02:03", Text(start)) << c.month;
    EXPECT_EQ(std::string(c.end) + " 23:59:58", Text(end)) << c.month;

    // The call above has moved start to day 1 of the quarter, so both are built afresh to give the
    // second function the month of the case.
    start = Fields(c.year, c.month, 17, 1, 2, 3);
    end = Fields(1999, 9, 9, 23, 59, 58);
    GetPreviousQuarterRange(start, end);
    EXPECT_EQ(std::string(c.previousStart) + " 01:02:03", Text(start)) << c.month;
    EXPECT_EQ(std::string(c.previousEnd) + " 23:59:58", Text(end)) << c.month;
  }
}

TEST(QuarterRange, MonthOutsideTheYearChangesNothing) {
  // The nearest values on either side of the valid months.
  for (int month : {0, 13}) {
    PalmDateTimeFields start = Fields(2024, month, 5), end = Fields(2020, 1, 1);
    GetQuarterRange(start, end);
    GetPreviousQuarterRange(start, end);
    EXPECT_EQ(Text(Fields(2024, month, 5)), Text(start));
    EXPECT_EQ(Text(Fields(2020, 1, 1)), Text(end));
  }
}

TEST(SystemTimeConversion, Table) {
  struct Case {
    SYSTEMTIME time;
    PalmDateTime palm;
  };
  // 1904 to 1970 is 66 years with 17 leap days: 24107 days, times 86400 is 2082844800. The first
  // and last rows are the two ends of the 32-bit range.
  const Case cases[] = {
      {Utc(1904, 1, 1, 0, 0, 0), 0},
      {Utc(1970, 1, 1, 0, 0, 0), 2082844800u},
      {Utc(2024, 2, 29, 13, 45, 12), Palm(2024, 2, 29, 13, 45, 12)},
      {Utc(2040, 2, 6, 6, 28, 15), 0xFFFFFFFFu},  // the last second of the range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.palm, SystemTimeToPalmDateTime(c.time)) << c.time.wYear;
    SYSTEMTIME back{};
    PalmDateTimeToSystemTime(c.palm, back);
    // Compared field by field because the conversion back also fills in the weekday, which Utc
    // leaves at 0.
    EXPECT_EQ(c.time.wYear, back.wYear);
    EXPECT_EQ(c.time.wMonth, back.wMonth);
    EXPECT_EQ(c.time.wDay, back.wDay);
    EXPECT_EQ(c.time.wHour, back.wHour);
    EXPECT_EQ(c.time.wMinute, back.wMinute);
    EXPECT_EQ(c.time.wSecond, back.wSecond);
  }
}

TEST(SystemTimeConversion, InvalidDateGivesZero) {
  // An all-zero SYSTEMTIME has month 0 and day 0; the other two fail on the month alone and on 29
  // February of a common year.
  EXPECT_EQ(0u, SystemTimeToPalmDateTime(SYSTEMTIME{}));
  EXPECT_EQ(0u, SystemTimeToPalmDateTime(Utc(2024, 13, 1, 0, 0, 0)));
  EXPECT_EQ(0u, SystemTimeToPalmDateTime(Utc(2023, 2, 29, 0, 0, 0)));
}

TEST(DayBoundary, Modes) {
  const PalmDateTime time = Palm(2024, 2, 29, 13, 45, 12);
  EXPECT_EQ(Palm(2024, 2, 29), GetDayBoundary(time, kDayBoundaryStart));
  EXPECT_EQ(Palm(2024, 2, 29, 23, 59, 59), GetDayBoundary(time, kDayBoundaryEnd));
  EXPECT_EQ(time, GetDayBoundary(time, kDayBoundaryNone));
  // 7 is none of the modes, and the time comes back unchanged.
  EXPECT_EQ(time, GetDayBoundary(time, 7));
  // The start of the very first day is 0, the lowest value, with no wrap below it.
  EXPECT_EQ(0u, GetDayBoundary(Palm(1904, 1, 1, 5, 0, 0), kDayBoundaryStart));
}

class DateNow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Daylight time begins later on that same day, so the offset is still five hours.
    platform::test::SetTimeZone("America/New_York");
    // 03:30 UTC on 10 March is 22:30 of the 9th in New York.
    platform::test::SetFixedSystemTime(Utc(2024, 3, 10, 3, 30, 15));
  }
  void TearDown() override {
    // Undone after each test so that the fixed clock and zone do not reach tests that run later.
    platform::test::SetFixedSystemTime(std::nullopt);
    platform::test::SetTimeZone("");
  }
};

TEST_F(DateNow, TodayIsTheLocalDay) {
  // The 9th is expected although the clock stands at the 10th in UTC; a day taken from UTC would
  // fail all three lines.
  EXPECT_EQ(Palm(2024, 3, 9, 22, 30, 15), GetToday(kDayBoundaryNone));
  EXPECT_EQ(Palm(2024, 3, 9), GetToday(kDayBoundaryStart));
  EXPECT_EQ(Palm(2024, 3, 9, 23, 59, 59), GetToday(kDayBoundaryEnd));
}

TEST_F(DateNow, CombineDateWithNowTimeKeepsTheDay) {
  // The 08:00 passed in is replaced by the clock's 22:30:15, while the date stays 25 December.
  EXPECT_EQ(Palm(2023, 12, 25, 22, 30, 15), CombineDateWithNowTime(Palm(2023, 12, 25, 8, 0, 0)));
}

TEST(FormatPalmDate, ShortAndLongDate) {
  const PalmDateTime time = Palm(2024, 2, 9, 13, 0, 0);
  WCHAR wide[64] = {};
  EXPECT_GT(FormatPalmDateW(wide, 64, time, DATE_SHORTDATE), 0);
  // The expected texts are in the US English form, month first and without leading zeros in the
  // short date.
  EXPECT_EQ(u"2/9/2024", std::u16string(wide));

  char narrow[64] = {};
  EXPECT_GT(FormatPalmDate(time, narrow, sizeof narrow, DATE_SHORTDATE), 0);
  EXPECT_STREQ("2/9/2024", narrow);
  // Reuses the buffer that still holds the short date, so the longer text has to replace it
  // entirely.
  EXPECT_GT(FormatPalmDate(time, narrow, sizeof narrow, DATE_LONGDATE), 0);
  EXPECT_STREQ("Friday, February 09, 2024", narrow);
}

TEST(FormatPalmDate, ShortBufferStaysTerminated) {
  char narrow[5];
  // Filling with 'x' leaves no stray zero byte that could hide a missing terminator.
  std::memset(narrow, 'x', sizeof narrow);
  // "12/31/2024" needs 11 bytes. Four characters and the terminator fit in 5, and the result stays
  // 0 although text was kept.
  EXPECT_EQ(0, FormatPalmDate(Palm(2024, 12, 31), narrow, sizeof narrow, DATE_SHORTDATE));
  EXPECT_STREQ("12/3", narrow);
}

}  // namespace
