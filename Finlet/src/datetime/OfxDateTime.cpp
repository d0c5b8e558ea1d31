// The OFX date-time texts of CFinlet.
#include <cstdio>

#include "datetime/Calendar.h"
#include "datetime/OfxDateTimeReader.h"
#include "finlet/CFinlet.h"
#include "platform/kernel.h"

namespace {

constexpr long long kUnitsPerHour = 3600ll * 10000000ll;

// A time stated in the zone UTC+hours, as device local time.
PalmDateTime ZonedToLocal(PalmDateTime stated, int hours) {
  FILETIME statedTime;
  PalmDateTimeToFileTime(stated, statedTime);
  const unsigned long long units =
      (static_cast<unsigned long long>(statedTime.dwHighDateTime) << 32) |
      statedTime.dwLowDateTime;
  const unsigned long long utcUnits = units - static_cast<unsigned long long>(hours * kUnitsPerHour);
  FILETIME utc{static_cast<DWORD>(utcUnits), static_cast<DWORD>(utcUnits >> 32)};
  FILETIME local{};
  if (!FileTimeToLocalFileTime(&utc, &local)) return stated;
  return FileTimeToPalmDateTime(local);
}

}  // namespace

PalmDateTime CFinlet::OfxDateTimeToPalmDateTime(const char* text) {
  finlet::OfxDateTimeReader reader(text);
  if (!reader.Read()) return 0;
  const PalmDateTime stated = FieldsToPalmDateTime(reader.Fields());
  if (stated == 0 || !reader.HasZone() || reader.ZoneHours() == 0) return stated;
  return ZonedToLocal(stated, reader.ZoneHours());
}

void CFinlet::PalmDateTimeToOfxDateTime(PalmDateTime time, char* output) {
  PalmDateTimeFields utc{};
  PalmDateTimeToUtcFields(time, utc);
  std::snprintf(output, 15, "%04d%02d%02d%02d%02d%02d", utc.year % 10000, utc.month % 100,
                utc.day % 100, utc.hour % 100, utc.minute % 100, utc.second % 100);
}
