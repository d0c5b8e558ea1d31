// The OFX date-time texts of CFinlet.
#include <cstdio>

#include "datetime/Calendar.h"
#include "datetime/OfxDateTimeReader.h"
#include "finlet/CFinlet.h"
#include "platform/kernel.h"

namespace {

constexpr long long kUnitsPerSecond = 10000000ll;

// 0 outside the range a PalmDateTime holds.
PalmDateTime ToPalmDateTime(unsigned long long localUnits) {
  if (localUnits < finlet::kPalmEpochFileTime) return 0;
  const unsigned long long seconds = (localUnits - finlet::kPalmEpochFileTime) / kUnitsPerSecond;
  return seconds <= 0xFFFFFFFFull ? static_cast<PalmDateTime>(seconds) : 0;
}

// A time of day stated in a zone (GMT without one), as device local time.
PalmDateTime StatedTimeToLocal(unsigned long long statedUnits, int zoneSeconds) {
  const long long shift = static_cast<long long>(zoneSeconds) * kUnitsPerSecond;
  if (shift > 0 && statedUnits < static_cast<unsigned long long>(shift)) return 0;
  const FILETIME utc = finlet::FileTimeFromUnits(statedUnits - shift);
  FILETIME local{};
  if (!FileTimeToLocalFileTime(&utc, &local)) return 0;
  return ToPalmDateTime(finlet::FileTimeUnits(local));
}

}  // namespace

// A date alone, or a time of exactly 00:00:00 in any zone, stays on the
// calendar day the bank wrote; any other time of day is an instant, in GMT
// unless a zone says otherwise.
PalmDateTime CFinlet::OfxDateTimeToPalmDateTime(const char* text) {
  finlet::OfxDateTimeReader reader(text);
  if (!reader.Read()) return 0;
  FILETIME stated{};
  if (!finlet::FieldsToFileTime(reader.Fields(), stated)) return 0;
  const unsigned long long statedUnits = finlet::FileTimeUnits(stated);
  if (!reader.HasTime() || reader.IsStartOfDay()) return ToPalmDateTime(statedUnits);
  return StatedTimeToLocal(statedUnits, reader.ZoneOffsetSeconds());
}

bool CFinlet::OfxDateTimeToGmtText(const char* text, char* output) {
  finlet::OfxDateTimeReader reader(text);
  FILETIME stated{};
  if (!reader.Read() || !finlet::FieldsToFileTime(reader.Fields(), stated)) return false;
  const PalmDateTimeFields& date = reader.Fields();
  if (!reader.HasTime()) {
    std::snprintf(output, 15, "%04d%02d%02d", date.year % 10000, date.month % 100, date.day % 100);
    return true;
  }
  const unsigned long long statedUnits = finlet::FileTimeUnits(stated);
  const long long shift = static_cast<long long>(reader.ZoneOffsetSeconds()) * kUnitsPerSecond;
  if (shift > 0 && statedUnits < static_cast<unsigned long long>(shift)) return false;
  PalmDateTimeFields gmt{};
  finlet::FileTimeToFields(finlet::FileTimeFromUnits(statedUnits - shift), gmt);
  std::snprintf(output, 15, "%04d%02d%02d%02d%02d%02d", gmt.year % 10000, gmt.month % 100, gmt.day % 100,
                gmt.hour % 100, gmt.minute % 100, gmt.second % 100);
  return true;
}

void CFinlet::PalmDateTimeToOfxDateTime(PalmDateTime time, char* output) {
  PalmDateTimeFields utc{};
  PalmDateTimeToUtcFields(time, utc);
  std::snprintf(output, 15, "%04d%02d%02d%02d%02d%02d", utc.year % 10000, utc.month % 100,
                utc.day % 100, utc.hour % 100, utc.minute % 100, utc.second % 100);
}
