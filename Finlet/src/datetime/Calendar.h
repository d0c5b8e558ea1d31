// The six fields of a PalmDateTime and FILETIME units (100 ns since
// 1601-01-01), without any time zone, through the platform's conversion.
#pragma once

#include "finlet/PalmDateTime.h"
#include "platform/types.h"

namespace finlet {

inline constexpr unsigned long long kUnitsPerSecond = 10000000ull;
// FILETIME of 1904-01-01 00:00:00.
inline constexpr unsigned long long kPalmEpochFileTime = 110667ull * 86400ull * 10000000ull;

// False for fields outside the calendar (month 13, day 32, hour 24...).
bool FieldsToFileTime(const PalmDateTimeFields& fields, FILETIME& fileTime);

inline unsigned long long FileTimeUnits(const FILETIME& fileTime) {
  return (static_cast<unsigned long long>(fileTime.dwHighDateTime) << 32) |
         fileTime.dwLowDateTime;
}

inline FILETIME FileTimeFromUnits(unsigned long long units) {
  return FILETIME{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
}

// The six fields of a PalmDateTime from a FILETIME (FieldsToFileTime's inverse).
void FileTimeToFields(const FILETIME& fileTime, PalmDateTimeFields& fields);

}  // namespace finlet
