/*
 * Does calendar arithmetic by turning a date into a day number or a month count, moving that and
 * turning it back, so month and year ends need no special cases. A move that lands outside the
 * years 1601 to 9999 returns the date as it came. The arithmetic does not check its input, which
 * IsValidDate is there to do.
 */
#include "commctrl/CalendarDate.h"

#include <algorithm>

namespace platform::commctrl {

bool IsValidDate(const SYSTEMTIME& date) {
  // The month is tested before DaysInMonth is called, so that function sees only 1 to 12 here.
  return date.wYear >= 1601 && date.wYear <= 9999 && date.wMonth >= 1 && date.wMonth <= 12 &&
         date.wDay >= 1 && date.wDay <= DaysInMonth(date.wYear, date.wMonth);
}

bool IsValidDateTime(const SYSTEMTIME& date) {
  return IsValidDate(date) && date.wHour < 24 && date.wMinute < 60 && date.wSecond < 60 &&
         date.wMilliseconds < 1000;
}

bool SameDate(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

int CompareDates(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  const std::int64_t difference =
      DaysFromCivil(a.wYear, a.wMonth, a.wDay) - DaysFromCivil(b.wYear, b.wMonth, b.wDay);
  return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

SYSTEMTIME WithDayOfWeek(SYSTEMTIME date) {
  date.wDayOfWeek = static_cast<WORD>(DayOfWeek(date.wYear, date.wMonth, date.wDay));
  return date;
}

SYSTEMTIME AddDays(SYSTEMTIME date, int days) {
  int year, month, day;
  CivilFromDays(DaysFromCivil(date.wYear, date.wMonth, date.wDay) + days, year, month, day);
  if (year < 1601 || year > 9999) return date;
  date.wYear = static_cast<WORD>(year);
  date.wMonth = static_cast<WORD>(month);
  date.wDay = static_cast<WORD>(day);
  return WithDayOfWeek(date);
}

SYSTEMTIME AddMonths(SYSTEMTIME date, int months) {
  // Counts months from year 0: 31 January 2023 plus one month is 2023 * 12 + 0 + 1 = 24277, which
  // is year 2023, month 2, and the day drops from 31 to 28.
  int index = date.wYear * 12 + (date.wMonth - 1) + months;
  int year = index / 12, month = index % 12 + 1;
  if (year < 1601 || year > 9999) return date;
  date.wYear = static_cast<WORD>(year);
  date.wMonth = static_cast<WORD>(month);
  date.wDay = static_cast<WORD>(std::min<int>(date.wDay, DaysInMonth(year, month)));
  return WithDayOfWeek(date);
}

}  // namespace platform::commctrl
