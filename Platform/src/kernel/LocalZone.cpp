#include "LocalZone.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>

namespace platform::detail {
namespace {

std::mutex& ZoneMutex() {
  static std::mutex mutex;
  return mutex;
}

constexpr std::int64_t kDay = 86400;

}  // namespace

LocalZone& LocalZone::Instance() {
  static LocalZone zone;
  return zone;
}

void LocalZone::Set(const std::string& tz) {
  // The environment's TZ as it was before the first change.
  static std::optional<std::optional<std::string>> original;
  std::lock_guard lock(ZoneMutex());
  if (!original) {
    const char* value = std::getenv("TZ");
    original = value ? std::optional<std::string>(value) : std::nullopt;
  }
  if (!tz.empty())
    setenv("TZ", tz.c_str(), 1);
  else if (*original)
    setenv("TZ", (*original)->c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  m_days.fill(DayOffset{});
}

ZoneState LocalZone::At(std::int64_t utcSeconds) {
  std::lock_guard lock(ZoneMutex());
  time_t t = static_cast<time_t>(utcSeconds);
  tm local{};
  if (!localtime_r(&t, &local)) return ZoneState{0, false, "UTC"};
  return ZoneState{static_cast<int>(local.tm_gmtoff), local.tm_isdst > 0,
                   local.tm_zone ? local.tm_zone : ""};
}

int LocalZone::OffsetFromLibrary(std::int64_t utcSeconds) {
  time_t t = static_cast<time_t>(utcSeconds);
  tm local{};
  return localtime_r(&t, &local) ? static_cast<int>(local.tm_gmtoff) : 0;
}

int LocalZone::OffsetAt(std::int64_t utcSeconds) {
  std::lock_guard lock(ZoneMutex());
  const std::int64_t day = utcSeconds >= 0 ? utcSeconds / kDay : -((-utcSeconds + kDay - 1) / kDay);
  DayOffset& known = m_days[static_cast<std::uint64_t>(day) % kRememberedDays];
  if (known.kind != DayOffset::kUnknown && known.day == day) {
    if (known.kind == DayOffset::kOne) return known.offset;
    return OffsetFromLibrary(utcSeconds);
  }
  const int offset = OffsetFromLibrary(utcSeconds);
  // Zone changes are more than a day apart: a day that begins and ends on
  // this offset holds it all through.
  const std::int64_t start = day * kDay;
  const bool one = OffsetFromLibrary(start) == offset && OffsetFromLibrary(start + kDay - 1) == offset;
  known = DayOffset{day, offset, one ? DayOffset::kOne : DayOffset::kChanging};
  return offset;
}

std::int64_t LocalZone::ToUtc(std::int64_t localSeconds) {
  // Zone changes are more than a day apart, so the offsets a day either side
  // are the only ones that can apply.
  std::optional<std::int64_t> best;
  for (std::int64_t probe : {localSeconds - kDay, localSeconds, localSeconds + kDay}) {
    int offset = OffsetAt(probe);
    std::int64_t utc = localSeconds - offset;
    if (OffsetAt(utc) == offset && (!best || utc < *best)) best = utc;
  }
  if (best) return *best;
  return localSeconds - OffsetAt(localSeconds - 2 * kDay);
}

}  // namespace platform::detail
