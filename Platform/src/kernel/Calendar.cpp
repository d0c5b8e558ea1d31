/*
 * Converts between SYSTEMTIME, FILETIME and a signed count of ticks from 1601-01-01, going through
 * the day counts of the civil date functions. TicksFromSystemTime does not check its input, so an
 * unverified time has to pass IsValidSystemTime first.
 */
#include "Calendar.h"

namespace platform::detail {

bool IsValidSystemTime(const SYSTEMTIME& t) {
  // The signed 64-bit tick count runs out during the year 30828, so every time accepted here fits.
  if (t.wYear < 1601 || t.wYear > 30827) return false;
  if (t.wMonth < 1 || t.wMonth > 12) return false;
  if (t.wDay < 1 || t.wDay > DaysInMonth(t.wYear, t.wMonth)) return false;
  return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

std::int64_t ToTicks(const FILETIME& time) {
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

FILETIME FromTicks(std::int64_t ticks) {
  auto u = static_cast<std::uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFFu), static_cast<DWORD>(u >> 32)};
}

std::int64_t TicksFromSystemTime(const SYSTEMTIME& t) {
  // Day counts start at 1970, so 1601-01-01 is subtracted: it is day -134774 and becomes day 0.
  std::int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay) - DaysFromCivil(1601, 1, 1);
  std::int64_t seconds = days * 86400 + t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
  return seconds * kTicksPerSecond + t.wMilliseconds * kTicksPerMillisecond;
}

SYSTEMTIME SystemTimeFromTicks(std::int64_t ticks) {
  // Rounds down to whole milliseconds; 19,999 ticks give 1. The divisions truncate toward zero, so
  // ticks must not be negative.
  std::int64_t milliseconds = ticks / kTicksPerMillisecond;
  std::int64_t seconds = milliseconds / 1000;
  std::int64_t days = seconds / 86400;
  std::int64_t secondOfDay = seconds % 86400;
  int year, month, day;
  CivilFromDays(days + DaysFromCivil(1601, 1, 1), year, month, day);
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wDayOfWeek = static_cast<WORD>(DayOfWeek(year, month, day));
  t.wHour = static_cast<WORD>(secondOfDay / 3600);
  t.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
  t.wSecond = static_cast<WORD>(secondOfDay % 60);
  t.wMilliseconds = static_cast<WORD>(milliseconds % 1000);
  return t;
}

}  // namespace platform::detail
