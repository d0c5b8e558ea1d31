/*
 * Converts PalmDateTime, a 32-bit count of seconds since 1904-01-01, to and from FILETIME and
 * calendar fields. GetPalmDateTimeNow reads local time and PalmDateTimeToUtcFields takes the
 * device zone off; the others shift nothing.
 */
#include "finlet/PalmDateTime.h"

#include "datetime/Calendar.h"
#include "platform/kernel.h"

PalmDateTime FileTimeToPalmDateTime(const FILETIME& fileTime) {
  const unsigned long long units = finlet::FileTimeUnits(fileTime);
  const unsigned long long reference = finlet::kPalmEpochFileTime;
  // Times before or after what 32 bits hold take the nearest end.
  if (units < reference) return 0;
  const unsigned long long seconds = (units - reference) / finlet::kUnitsPerSecond;
  return seconds > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<PalmDateTime>(seconds);
}

void PalmDateTimeToFileTime(PalmDateTime time, FILETIME& fileTime) {
  // The unit constant is 64 bits wide, so the product cannot wrap: the largest is about 4.3e16.
  fileTime = finlet::FileTimeFromUnits(finlet::kPalmEpochFileTime + time * finlet::kUnitsPerSecond);
}

PalmDateTime GetPalmDateTimeNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  now.wMilliseconds = 0;
  FILETIME fileTime{};
  if (!SystemTimeToFileTime(&now, &fileTime)) return 0;
  return FileTimeToPalmDateTime(fileTime);
}

void PalmDateTimeToFields(PalmDateTime time, PalmDateTimeFields& fields) {
  FILETIME fileTime;
  PalmDateTimeToFileTime(time, fileTime);
  finlet::FileTimeToFields(fileTime, fields);
}

PalmDateTime FieldsToPalmDateTime(const PalmDateTimeFields& fields) {
  FILETIME fileTime{};
  // 0 here also reads as the first second of 1904.
  if (!finlet::FieldsToFileTime(fields, fileTime)) return 0;
  return FileTimeToPalmDateTime(fileTime);
}

void PalmDateTimeToUtcFields(PalmDateTime time, PalmDateTimeFields& fields) {
  FILETIME local;
  PalmDateTimeToFileTime(time, local);
  FILETIME utc{};
  // A time the platform cannot convert is given as it stands, unshifted.
  if (!LocalFileTimeToFileTime(&local, &utc)) utc = local;
  finlet::FileTimeToFields(utc, fields);
}
