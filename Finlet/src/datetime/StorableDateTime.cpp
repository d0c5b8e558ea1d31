#include "datetime/StorableDateTime.h"

#include "datetime/Calendar.h"
#include "datetime/OfxDateTimeReader.h"
#include "finlet/CFinlet.h"

namespace finlet {
namespace {

// More than any zone's offset from GMT, summer time included.
constexpr unsigned long long kMargin = 2ull * 86400ull * kUnitsPerSecond;
constexpr unsigned long long kPalmEndFileTime = kPalmEpochFileTime + 0xFFFFFFFFull * kUnitsPerSecond;

}  // namespace

bool IsStorableDateTime(const char* text) {
  OfxDateTimeReader reader(text);
  FILETIME stated{};
  if (!reader.Read() || !FieldsToFileTime(reader.Fields(), stated)) return false;
  // A date, or midnight, keeps its day; another time is an instant, its
  // zone's offset taken off, the device zone's yet to be added.
  const bool keepsDay = !reader.HasTime() || reader.IsStartOfDay();
  const long long shift =
      keepsDay ? 0 : static_cast<long long>(reader.ZoneOffsetSeconds()) * static_cast<long long>(kUnitsPerSecond);
  const long long units = static_cast<long long>(FileTimeUnits(stated)) - shift;
  if (units >= static_cast<long long>(kPalmEpochFileTime + kMargin) &&
      units <= static_cast<long long>(kPalmEndFileTime - kMargin))
    return true;
  // Near the ends of the range the full conversion decides.
  return CFinlet::OfxDateTimeToPalmDateTime(text) != 0;
}

}  // namespace finlet
