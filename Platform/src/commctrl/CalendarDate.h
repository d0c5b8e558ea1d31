// Calendar arithmetic on the date part of a SYSTEMTIME (the Gregorian
// calendar); the time of day is carried along untouched.
#pragma once

#include "platform/civil_date.h"
#include "platform/types.h"

namespace platform::commctrl {

bool IsValidDate(const SYSTEMTIME& date);
bool IsValidDateTime(const SYSTEMTIME& date);
bool SameDate(const SYSTEMTIME& a, const SYSTEMTIME& b);
// Negative, 0 or positive as a's day comes before, on or after b's.
int CompareDates(const SYSTEMTIME& a, const SYSTEMTIME& b);
// Sets wDayOfWeek from the date.
SYSTEMTIME WithDayOfWeek(SYSTEMTIME date);
SYSTEMTIME AddDays(SYSTEMTIME date, int days);
// The same day in another month, or that month's last day.
SYSTEMTIME AddMonths(SYSTEMTIME date, int months);

}  // namespace platform::commctrl
