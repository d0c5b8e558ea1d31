#include "datetime/Calendar.h"

#include "platform/civil_date.h"

namespace finlet {
namespace {

constexpr long long kDaysFrom1601To1970 = 134774;

}  // namespace

bool CalendarToFileTime(const SYSTEMTIME& time, FILETIME& fileTime) {
  if (time.wYear < 1601 || time.wYear > 30827 || time.wMonth < 1 || time.wMonth > 12 ||
      time.wDay < 1 || time.wDay > platform::DaysInMonth(time.wYear, time.wMonth) ||
      time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59 || time.wMilliseconds > 999) {
    return false;
  }
  const long long days =
      platform::DaysFromCivil(time.wYear, time.wMonth, time.wDay) + kDaysFrom1601To1970;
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
  platform::CivilFromDays(days - kDaysFrom1601To1970, year, month, day);
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wDayOfWeek = static_cast<WORD>(platform::DayOfWeek(year, month, day));
  time.wHour = static_cast<WORD>(secondOfDay / 3600);
  time.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
  time.wSecond = static_cast<WORD>(secondOfDay % 60);
  time.wMilliseconds = static_cast<WORD>(units % kUnitsPerSecond / 10000);
}

}  // namespace finlet
