/*
 * Converts and adjusts dates by passing them through a form that suits the work. SYSTEMTIME and
 * PalmDateTime meet by way of FILETIME, while day boundaries and the clock's time are set by
 * splitting a value into fields, changing some and joining them again. The month and quarter
 * functions edit the caller's fields in place. Only GetToday and CombineDateWithNowTime read the
 * clock.
 */
#include "model/DateUtils.h"

#include "platform/civil_date.h"
#include "platform/kernel.h"

PalmDateTime SystemTimeToPalmDateTime(const SYSTEMTIME& time) {
  FILETIME fileTime{};
  // 0 is also the value of 1904-01-01 00:00:00, so the result alone does not tell an invalid date
  // from that instant.
  if (!SystemTimeToFileTime(&time, &fileTime)) return 0;
  return FileTimeToPalmDateTime(fileTime);
}

void PalmDateTimeToSystemTime(PalmDateTime time, SYSTEMTIME& out) {
  FILETIME fileTime{};
  PalmDateTimeToFileTime(time, fileTime);
  FileTimeToSystemTime(&fileTime, &out);
}

void GetPalmDateRange(SYSTEMTIME& first, SYSTEMTIME& last) {
  PalmDateTimeToSystemTime(0, first);
  PalmDateTimeToSystemTime(0xFFFFFFFFu, last);
}

bool IsDayInPalmDateRange(const SYSTEMTIME& time) {
  SYSTEMTIME first{}, last{};
  GetPalmDateRange(first, last);
  // The factors 13 and 32 exceed the largest month and day, so the keys sort as the dates do.
  // 2040-02-06 gives (2040 * 13 + 2) * 32 + 6 = 848710 and the next day 848711, which is out. The
  // time is left out of the key, so all of the last day counts as inside.
  auto day = [](const SYSTEMTIME& t) { return (t.wYear * 13 + t.wMonth) * 32 + t.wDay; };
  return day(time) >= day(first) && day(time) <= day(last);
}

void SetFieldsStartOfDay(PalmDateTimeFields& fields) {
  fields.second = 0;
  fields.minute = 0;
  fields.hour = 0;
}

void SetFieldsEndOfDay(PalmDateTimeFields& fields) {
  fields.second = 59;
  fields.minute = 59;
  fields.hour = 23;
}

void PreviousMonth(PalmDateTimeFields& fields) {
  if (fields.month <= 1) {
    fields.month = 12;
    --fields.year;
  } else {
    --fields.month;
  }
}

int GetDaysInMonth(int month, int year) {
  // A month outside 1-12 counts as a long one, as it always has here.
  const int days = platform::DaysInMonth(year, month);
  return days != 0 ? days : 31;
}

namespace {

// Expects firstMonth to be 1, 4, 7 or 10, which keeps lastMonth within 12. The time fields of both
// ends are not touched.
void SetQuarter(int firstMonth, int year, PalmDateTimeFields& start, PalmDateTimeFields& end) {
  const int lastMonth = firstMonth + 2;
  start.day = 1;
  start.month = static_cast<std::uint16_t>(firstMonth);
  start.year = static_cast<std::uint16_t>(year);
  end.day = static_cast<std::uint16_t>(GetDaysInMonth(lastMonth, year));
  end.month = static_cast<std::uint16_t>(lastMonth);
  end.year = static_cast<std::uint16_t>(year);
}

bool IsMonth(int month) { return month >= 1 && month <= 12; }

// Integer division drops the place within the quarter: month 8 gives 7 / 3 = 2, then 2 * 3 + 1 =
// 7.
int FirstMonthOfQuarter(int month) { return (month - 1) / 3 * 3 + 1; }

}  // namespace

void GetQuarterRange(PalmDateTimeFields& start, PalmDateTimeFields& end) {
  // Without this check month 0 would pass for the first quarter, as -1 / 3 is 0, and month 13
  // would start a quarter at 13.
  if (!IsMonth(start.month)) return;
  SetQuarter(FirstMonthOfQuarter(start.month), start.year, start, end);
}

void GetPreviousQuarterRange(PalmDateTimeFields& start, PalmDateTimeFields& end) {
  if (!IsMonth(start.month)) return;
  const int first = FirstMonthOfQuarter(start.month);
  // The quarter before January to March lies in the year before, so subtracting 3 would not do.
  if (first == 1)
    SetQuarter(10, start.year - 1, start, end);
  else
    SetQuarter(first - 3, start.year, start, end);
}

PalmDateTime GetDayBoundary(PalmDateTime time, int mode) {
  // An unknown mode acts like kDayBoundaryNone.
  if (mode != kDayBoundaryStart && mode != kDayBoundaryEnd) return time;
  PalmDateTimeFields fields{};
  PalmDateTimeToFields(time, fields);
  if (mode == kDayBoundaryStart)
    SetFieldsStartOfDay(fields);
  else
    SetFieldsEndOfDay(fields);
  return FieldsToPalmDateTime(fields);
}

PalmDateTime GetToday(int mode) {
  const PalmDateTime now = GetPalmDateTimeNow();
  return mode == kDayBoundaryNone ? now : GetDayBoundary(now, mode);
}

PalmDateTime CombineDateWithNowTime(PalmDateTime time) {
  PalmDateTimeFields day{}, now{};
  PalmDateTimeToFields(time, day);
  PalmDateTimeToFields(GetPalmDateTimeNow(), now);
  day.hour = now.hour;
  day.minute = now.minute;
  day.second = now.second;
  return FieldsToPalmDateTime(day);
}

int FormatPalmDateW(WCHAR* buffer, int capacity, PalmDateTime time, DWORD flags) {
  SYSTEMTIME date{};
  PalmDateTimeToSystemTime(time, date);
  return GetDateFormatW(LOCALE_SYSTEM_DEFAULT, flags, &date, nullptr, buffer, capacity);
}

int FormatPalmDate(PalmDateTime time, char* buffer, int bufferSize, DWORD flags) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  // Leaves an empty string should the formatting below fail.
  buffer[0] = '\0';
  WCHAR wide[128] = {};
  if (FormatPalmDateW(wide, 128, time, flags) == 0) return 0;
  const int written =
      WideCharToMultiByte(CP_ACP, 0, wide, -1, buffer, bufferSize, nullptr, nullptr);
  if (written == 0) {
    // Too long for the buffer: keep what fits, terminated.
    WideCharToMultiByte(CP_ACP, 0, wide, bufferSize - 1, buffer, bufferSize - 1, nullptr,
                        nullptr);
    // With an explicit length the converter adds no terminator of its own.
    buffer[bufferSize - 1] = '\0';
  }
  // A cut text still returns 0, so the buffer can hold text although the result is 0.
  return written;
}
