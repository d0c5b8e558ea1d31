// GetTimeZoneInformation: the local zone's standard and daylight rules of
// the current year, in the original's week-of-month form.
#include <cstring>
#include <ctime>
#include <vector>

#include "Calendar.h"
#include "LocalZone.h"
#include "platform/kernel.h"

using namespace platform::detail;

namespace {

struct Change {
  std::int64_t utc;  // first second of the new state
  ZoneState before;
  ZoneState after;
};

bool SameState(const ZoneState& a, const ZoneState& b) {
  return a.offsetSeconds == b.offsetSeconds && a.daylight == b.daylight;
}

// Zone changes between two instants, found hour by hour and then to the second.
std::vector<Change> ChangesBetween(std::int64_t from, std::int64_t to) {
  LocalZone& zone = LocalZone::Instance();
  std::vector<Change> changes;
  ZoneState previous = zone.At(from);
  for (std::int64_t t = from + 3600; t <= to; t += 3600) {
    ZoneState current = zone.At(t);
    if (SameState(previous, current)) continue;
    std::int64_t low = t - 3600, high = t;  // state(low) = previous, state(high) = current
    while (high - low > 1) {
      std::int64_t middle = low + (high - low) / 2;
      (SameState(zone.At(middle), previous) ? low : high) = middle;
    }
    changes.push_back(Change{high, previous, current});
    previous = current;
  }
  return changes;
}

void CopyName(WCHAR (&to)[32], const std::string& name) {
  std::memset(to, 0, sizeof to);
  for (size_t i = 0; i < name.size() && i < 31; ++i) to[i] = static_cast<unsigned char>(name[i]);
}

// The local wall-clock time of a change, read on the clock that was in
// force before it, as month, weekday, week of the month (5 = last) and time.
SYSTEMTIME TransitionDate(const Change& change) {
  std::int64_t local = change.utc + change.before.offsetSeconds;
  SYSTEMTIME t = SystemTimeFromTicks((local + kUnixEpochSeconds) * kTicksPerSecond);
  int week = (t.wDay - 1) / 7 + 1;
  if (t.wDay + 7 > platform::DaysInMonth(t.wYear, t.wMonth)) week = 5;
  SYSTEMTIME rule{};
  rule.wMonth = t.wMonth;
  rule.wDayOfWeek = t.wDayOfWeek;
  rule.wDay = static_cast<WORD>(week);
  rule.wHour = t.wHour;
  rule.wMinute = t.wMinute;
  rule.wSecond = t.wSecond;
  return rule;
}

}  // namespace

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0xFFFFFFFFu;
  }
  SYSTEMTIME now;
  GetSystemTime(&now);
  FILETIME ft;
  SystemTimeToFileTime(&now, &ft);
  std::int64_t nowSeconds = ToTicks(ft) / kTicksPerSecond - kUnixEpochSeconds;
  std::int64_t yearStart = (platform::DaysFromCivil(now.wYear, 1, 1) - 1) * 86400;
  std::int64_t yearEnd = (platform::DaysFromCivil(now.wYear + 1, 1, 1) + 1) * 86400;

  ZoneState current = LocalZone::Instance().At(nowSeconds);
  ZoneState standard = current, daylight = current;
  const Change* toDaylight = nullptr;
  const Change* toStandard = nullptr;
  std::vector<Change> changes = ChangesBetween(yearStart, yearEnd);
  for (const Change& change : changes) {
    if (!change.before.daylight && change.after.daylight && !toDaylight) toDaylight = &change;
    if (change.before.daylight && !change.after.daylight && !toStandard) toStandard = &change;
  }
  bool hasDaylight = toDaylight && toStandard;
  if (hasDaylight) {
    standard = toDaylight->before;
    daylight = toDaylight->after;
  }

  std::memset(info, 0, sizeof *info);
  info->Bias = -standard.offsetSeconds / 60;
  CopyName(info->StandardName, standard.abbreviation);
  CopyName(info->DaylightName, hasDaylight ? daylight.abbreviation : standard.abbreviation);
  if (!hasDaylight) return TIME_ZONE_ID_UNKNOWN;
  info->DaylightBias = -(daylight.offsetSeconds - standard.offsetSeconds) / 60;
  info->DaylightDate = TransitionDate(*toDaylight);
  info->StandardDate = TransitionDate(*toStandard);
  return current.daylight ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}
