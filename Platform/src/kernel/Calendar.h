// SYSTEMTIME and FILETIME arithmetic for the time services; the civil
// date arithmetic is platform/civil_date.h.
#pragma once

#include <cstdint>

#include "platform/civil_date.h"
#include "platform/types.h"

namespace platform::detail {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMillisecond = 10'000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = 11'644'473'600;
constexpr std::int64_t kMaxFileTime = INT64_MAX;

// Year 1601-30827, valid month and day of that month, 0-23:59:59.999;
// wDayOfWeek is not looked at.
bool IsValidSystemTime(const SYSTEMTIME& time);

// FILETIME as one 64-bit count of 100-ns ticks.
std::int64_t ToTicks(const FILETIME& time);
FILETIME FromTicks(std::int64_t ticks);
// Ticks of a valid SYSTEMTIME, and the SYSTEMTIME of ticks (0..kMaxFileTime).
std::int64_t TicksFromSystemTime(const SYSTEMTIME& time);
SYSTEMTIME SystemTimeFromTicks(std::int64_t ticks);

}  // namespace platform::detail
