// Dates and times as seconds since 1904-01-01 00:00:00 local time.
#pragma once

#include <cstdint>

#include "finlet/Export.h"
#include "platform/types.h"

using PalmDateTime = std::uint32_t;

struct PalmDateTimeFields {
  std::uint16_t second;
  std::uint16_t minute;
  std::uint16_t hour;
  std::uint16_t day;
  std::uint16_t month;
  std::uint16_t year;
};

// Seconds between 1904-01-01 and 1970-01-01.
inline constexpr PalmDateTime kUnixEpochOffset = 2082844800u;

FINLET_API PalmDateTime GetPalmDateTimeNow();
// A time past 2040-02-06 06:28:15 gives that last one, one before 1904 gives 0.
FINLET_API PalmDateTime FileTimeToPalmDateTime(const FILETIME& fileTime);
FINLET_API void PalmDateTimeToFileTime(PalmDateTime time, FILETIME& fileTime);
FINLET_API void PalmDateTimeToFields(PalmDateTime time, PalmDateTimeFields& fields);
// Fields outside the calendar give 0.
FINLET_API PalmDateTime FieldsToPalmDateTime(const PalmDateTimeFields& fields);
FINLET_API void PalmDateTimeToUtcFields(PalmDateTime time, PalmDateTimeFields& fields);
