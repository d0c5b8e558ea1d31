/*
 * Checks GetDateFormatW and GetTimeFormatW against tables of dates, times, flags and pictures,
 * then their errors and buffer sizes. The Date and Time helpers wrap the calls with a large buffer
 * and turn a failure into a marker text, so that one string comparison covers both outcomes. One
 * test fixes the clock and the time zone to see which day a null date means.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {

SYSTEMTIME Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  SYSTEMTIME t{};
  t.wYear = WORD(y), t.wMonth = WORD(mo), t.wDay = WORD(d);
  t.wHour = WORD(h), t.wMinute = WORD(mi), t.wSecond = WORD(s);
  return t;
}

std::u16string Date(DWORD flags, const SYSTEMTIME& t, const char16_t* picture = nullptr) {
  WCHAR buffer[128];
  int n = GetDateFormatW(LOCALE_SYSTEM_DEFAULT, flags, &t, picture, buffer, 128);
  if (n == 0) return u"<fail>";
  // The count returned includes the NUL, which lstrlenW leaves out.
  EXPECT_EQ(n, lstrlenW(buffer) + 1);
  return buffer;
}

std::u16string Time(DWORD flags, const SYSTEMTIME& t, const char16_t* picture = nullptr) {
  WCHAR buffer[128];
  int n = GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &t, picture, buffer, 128);
  return n == 0 ? u"<fail>" : buffer;
}

}  // namespace

TEST(DateFormat, ShortLongAndPictures) {
  struct Case {
    SYSTEMTIME date;
    DWORD flags;
    const char16_t* picture;
    const char16_t* expected;
  } cases[] = {
      {Make(2024, 3, 5), DATE_SHORTDATE, nullptr, u"3/5/2024"},
      {Make(2024, 12, 25), DATE_SHORTDATE, nullptr, u"12/25/2024"},
      {Make(2024, 3, 5), DATE_LONGDATE, nullptr, u"Tuesday, March 05, 2024"},
      {Make(1999, 12, 31), DATE_LONGDATE, nullptr, u"Friday, December 31, 1999"},
      {Make(2024, 3, 5), 0, nullptr, u"3/5/2024"},
      {Make(2024, 3, 5), 0, u"d dd ddd dddd", u"5 05 Tue Tuesday"},
      {Make(2024, 3, 5), 0, u"M MM MMM MMMM", u"3 03 Mar March"},
      {Make(2005, 3, 5), 0, u"y yy yyyy", u"5 05 2005"},
      {Make(2024, 3, 5), 0, u"'Due' MMM d', ''y''' yyyy", u"Due Mar 5, 'y' 2024"},
      {Make(2024, 3, 5), 0, u"MM/dd/yy", u"03/05/24"},
  };
  for (const Case& c : cases) EXPECT_EQ(Date(c.flags, c.date, c.picture), c.expected);
}

TEST(DateFormat, ErrorsAndBufferSizes) {
  SYSTEMTIME date = Make(2024, 3, 5);
  // "3/5/2024" has 8 characters, and the NUL makes 9. The buffer of 8 below therefore lacks room
  // for the NUL alone and must still be refused.
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, nullptr, 0), 9);
  WCHAR small[8];
  SetLastError(0);
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, small, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  WCHAR exact[9];
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, exact, 9), 9);

  // 2023 is not a leap year, so the 29th of February does not exist.
  SYSTEMTIME bad = Make(2023, 2, 29);
  SetLastError(0);
  EXPECT_EQ(Date(DATE_SHORTDATE, bad), u"<fail>");
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  // The date is valid here; it is the picture given together with DATE_SHORTDATE that fails.
  EXPECT_EQ(Date(DATE_SHORTDATE, date, u"d"), u"<fail>");
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

TEST(DateFormat, NullDateIsLocalToday) {
  // 03:00 on the 1st of January, five hours ahead of the zone set below, is 22:00 on the 31st of
  // December there. A result in system time would show the wrong day and year.
  platform::test::SetFixedSystemTime(Make(2024, 1, 1, 3));
  platform::test::SetTimeZone("EST5EDT,M3.2.0,M11.1.0");
  WCHAR buffer[32];
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buffer, 32);
  EXPECT_EQ(std::u16string(buffer), u"12/31/2023");
  // No scope object undoes the two settings, so they are undone here for the tests that follow.
  platform::test::SetFixedSystemTime(std::nullopt);
  platform::test::SetTimeZone("");
}

// The rows with flags show what goes along with a dropped element: without seconds, 1:45:07 PM
// loses ":07" but keeps the blank before PM, and without the marker it loses that blank too.
TEST(TimeFormat, DefaultPicturesAndFlags) {
  struct Case {
    SYSTEMTIME time;
    DWORD flags;
    const char16_t* picture;
    const char16_t* expected;
  } cases[] = {
      {Make(2024, 1, 1, 0, 5, 9), 0, nullptr, u"12:05:09 AM"},
      {Make(2024, 1, 1, 13, 45, 0), 0, nullptr, u"1:45:00 PM"},
      {Make(2024, 1, 1, 12, 0, 0), 0, nullptr, u"12:00:00 PM"},
      {Make(2024, 1, 1, 13, 45, 7), TIME_NOSECONDS, nullptr, u"1:45 PM"},
      {Make(2024, 1, 1, 13, 45, 7), TIME_NOMINUTESORSECONDS, nullptr, u"1 PM"},
      {Make(2024, 1, 1, 13, 45, 7), TIME_NOTIMEMARKER, nullptr, u"1:45:07"},
      {Make(2024, 1, 1, 13, 45, 7), TIME_FORCE24HOURFORMAT, u"hh:mm", u"13:45"},
      {Make(2024, 1, 1, 9, 5, 7), 0, u"h hh H HH m mm s ss t tt", u"9 09 9 09 5 05 7 07 A AM"},
      {Make(2024, 1, 1, 21, 5, 7), 0, u"HH'h'mm", u"21h05"},
  };
  for (const Case& c : cases) EXPECT_EQ(Time(c.flags, c.time, c.picture), c.expected);

  // The hours end at 23, so 24 is the first one refused.
  SYSTEMTIME bad = Make(2024, 1, 1, 24);
  EXPECT_EQ(Time(0, bad), u"<fail>");
  SYSTEMTIME t = Make(2024, 1, 1, 1, 2, 3);
  // "1:02:03 AM" has 10 characters, and the NUL makes 11.
  EXPECT_EQ(GetTimeFormatW(0, 0, &t, nullptr, nullptr, 0), 11);
}
