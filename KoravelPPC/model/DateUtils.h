// Dates between PalmDateTime, its fields and SYSTEMTIME; day boundaries,
// months and calendar quarters; locale date texts.
#pragma once

#include <cstddef>

#include "finlet/PalmDateTime.h"
#include "platform/types.h"

enum DayBoundaryMode {
  kDayBoundaryNone = 0,
  kDayBoundaryStart = 1,  // 00:00:00
  kDayBoundaryEnd = 2,    // 23:59:59
};

// 0 when the SYSTEMTIME is not a valid date; a date outside what a
// PalmDateTime holds gives the nearest end.
PalmDateTime SystemTimeToPalmDateTime(const SYSTEMTIME& time);
// The first and the last instant a PalmDateTime holds, 1904-01-01 00:00:00
// and 2040-02-06 06:28:15.
void GetPalmDateRange(SYSTEMTIME& first, SYSTEMTIME& last);
// Whether the day of `time` lies in that range.
bool IsDayInPalmDateRange(const SYSTEMTIME& time);
void PalmDateTimeToSystemTime(PalmDateTime time, SYSTEMTIME& out);

void SetFieldsStartOfDay(PalmDateTimeFields& fields);
void SetFieldsEndOfDay(PalmDateTimeFields& fields);
// Month - 1, January giving December of the year before; the day is kept.
void PreviousMonth(PalmDateTimeFields& fields);
int GetDaysInMonth(int month, int year);

// From the month in `start`: start becomes day 1 of the quarter's first
// month and end the last day of its last month, in start's year; the time
// fields are kept. A month outside 1 to 12 changes nothing.
void GetQuarterRange(PalmDateTimeFields& start, PalmDateTimeFields& end);
void GetPreviousQuarterRange(PalmDateTimeFields& start, PalmDateTimeFields& end);

PalmDateTime GetDayBoundary(PalmDateTime time, int mode);
// Now for mode 0, else the day boundary of now.
PalmDateTime GetToday(int mode);
// The day of `time` with the hour, minute and second of now.
PalmDateTime CombineDateWithNowTime(PalmDateTime time);

// The date in the system locale's format chosen by `flags` (DATE_SHORTDATE,
// DATE_LONGDATE). The wide form takes its capacity in characters; the
// narrow form (code page 1252) its buffer size in bytes, terminator
// included. Both return the converter's result (0 on failure).
int FormatPalmDateW(WCHAR* buffer, int capacity, PalmDateTime time, DWORD flags);
int FormatPalmDate(PalmDateTime time, char* buffer, int bufferSize, DWORD flags);
