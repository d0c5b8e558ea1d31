#include "datetime/Calendar.h"

namespace finlet {
namespace {

constexpr long long kDaysFrom1601To1970 = 134774;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
long long DaysFromCivil(int year, int month, int day) {
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yearOfEra = year - era * 400;
  const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(long long days, int& year, int& month, int& day) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long monthIndex = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

}  // namespace

bool CalendarToFileTime(const SYSTEMTIME& time, FILETIME& fileTime) {
  if (time.wYear < 1601 || time.wYear > 30827 || time.wMonth < 1 || time.wMonth > 12 ||
      time.wDay < 1 || time.wDay > DaysInMonth(time.wYear, time.wMonth) || time.wHour > 23 ||
      time.wMinute > 59 || time.wSecond > 59 || time.wMilliseconds > 999) {
    return false;
  }
  const long long days = DaysFromCivil(time.wYear, time.wMonth, time.wDay) + kDaysFrom1601To1970;
  const unsigned long long seconds =
      static_cast<unsigned long long>(days) * 86400ull + time.wHour * 3600ull +
      time.wMinute * 60ull + time.wSecond;
  const unsigned long long units = seconds * kUnitsPerSecond + time.wMilliseconds * 10000ull;
  fileTime = FileTimeFromUnits(units);
  return true;
}

bool FieldsToFileTime(const PalmDateTimeFields& fields, FILETIME& fileTime) {
  SYSTEMTIME time{};
  time.wYear = fields.year;
  time.wMonth = fields.month;
  time.wDay = fields.day;
  time.wHour = fields.hour;
  time.wMinute = fields.minute;
  time.wSecond = fields.second;
  return CalendarToFileTime(time, fileTime);
}

void FileTimeToFields(const FILETIME& fileTime, PalmDateTimeFields& fields) {
  SYSTEMTIME time{};
  FileTimeToCalendar(fileTime, time);
  fields.second = time.wSecond;
  fields.minute = time.wMinute;
  fields.hour = time.wHour;
  fields.day = time.wDay;
  fields.month = time.wMonth;
  fields.year = time.wYear;
}

void FileTimeToCalendar(const FILETIME& fileTime, SYSTEMTIME& time) {
  const unsigned long long units = FileTimeUnits(fileTime);
  const unsigned long long seconds = units / kUnitsPerSecond;
  const long long days = static_cast<long long>(seconds / 86400ull);
  const unsigned long long secondOfDay = seconds % 86400ull;
  int year = 0, month = 0, day = 0;
  CivilFromDays(days - kDaysFrom1601To1970, year, month, day);
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  // 1601-01-01 was a Monday.
  time.wDayOfWeek = static_cast<WORD>((days + 1) % 7);
  time.wHour = static_cast<WORD>(secondOfDay / 3600);
  time.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
  time.wSecond = static_cast<WORD>(secondOfDay % 60);
  time.wMilliseconds = static_cast<WORD>(units % kUnitsPerSecond / 10000);
}

}  // namespace finlet
