#include "commctrl/CalendarDate.h"

#include <algorithm>

namespace platform::commctrl {
namespace {

// Days since 1970-01-01 of a civil date, and back.
long long DayNumber(long long y, int m, int d) {
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilDate(long long z, int& year, int& month, int& day) {
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

}  // namespace

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return days[month - 1] + (month == 2 && leap ? 1 : 0);
}

int DayOfWeek(int year, int month, int day) {
  long long n = DayNumber(year, month, day);
  return static_cast<int>(((n % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

bool IsValidDate(const SYSTEMTIME& date) {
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
  const long long difference = DayNumber(a.wYear, a.wMonth, a.wDay) - DayNumber(b.wYear, b.wMonth, b.wDay);
  return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

SYSTEMTIME WithDayOfWeek(SYSTEMTIME date) {
  date.wDayOfWeek = static_cast<WORD>(DayOfWeek(date.wYear, date.wMonth, date.wDay));
  return date;
}

SYSTEMTIME AddDays(SYSTEMTIME date, int days) {
  int year, month, day;
  CivilDate(DayNumber(date.wYear, date.wMonth, date.wDay) + days, year, month, day);
  if (year < 1601 || year > 9999) return date;
  date.wYear = static_cast<WORD>(year);
  date.wMonth = static_cast<WORD>(month);
  date.wDay = static_cast<WORD>(day);
  return WithDayOfWeek(date);
}

SYSTEMTIME AddMonths(SYSTEMTIME date, int months) {
  int index = date.wYear * 12 + (date.wMonth - 1) + months;
  int year = index / 12, month = index % 12 + 1;
  if (year < 1601 || year > 9999) return date;
  date.wYear = static_cast<WORD>(year);
  date.wMonth = static_cast<WORD>(month);
  date.wDay = static_cast<WORD>(std::min<int>(date.wDay, DaysInMonth(year, month)));
  return WithDayOfWeek(date);
}

}  // namespace platform::commctrl
