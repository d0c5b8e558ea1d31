// Proleptic Gregorian calendar arithmetic on plain year, month and day
// numbers, the one copy the platform and its programs share.
#pragma once

#include <cstdint>

namespace platform {

bool IsLeapYear(int year);
// 0 for a month outside 1-12.
int DaysInMonth(int year, int month);
// Days since 1970-01-01 of a date, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);
// 0 = Sunday.
int DayOfWeek(int year, int month, int day);

}  // namespace platform
