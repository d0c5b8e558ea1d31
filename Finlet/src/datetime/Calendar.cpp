/*
 * Converts between calendar fields and FILETIME by way of SYSTEMTIME, leaving the calendar rules
 * and range checks to the platform.
 */
#include "datetime/Calendar.h"

#include "platform/kernel.h"

namespace finlet {

bool FieldsToFileTime(const PalmDateTimeFields& fields, FILETIME& fileTime) {
  SYSTEMTIME time{};
  time.wYear = fields.year;
  time.wMonth = fields.month;
  time.wDay = fields.day;
  time.wHour = fields.hour;
  time.wMinute = fields.minute;
  time.wSecond = fields.second;
  return SystemTimeToFileTime(&time, &fileTime) != FALSE;
}

void FileTimeToFields(const FILETIME& fileTime, PalmDateTimeFields& fields) {
  SYSTEMTIME time{};
  // A FILETIME the platform cannot convert leaves all six fields zero.
  if (!FileTimeToSystemTime(&fileTime, &time)) time = SYSTEMTIME{};
  fields.second = time.wSecond;
  fields.minute = time.wMinute;
  fields.hour = time.wHour;
  fields.day = time.wDay;
  fields.month = time.wMonth;
  fields.year = time.wYear;
}

}  // namespace finlet
