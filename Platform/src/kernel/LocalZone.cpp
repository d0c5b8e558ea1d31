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
}

ZoneState LocalZone::At(std::int64_t utcSeconds) {
  std::lock_guard lock(ZoneMutex());
  time_t t = static_cast<time_t>(utcSeconds);
  tm local{};
  if (!localtime_r(&t, &local)) return ZoneState{0, false, "UTC"};
  return ZoneState{static_cast<int>(local.tm_gmtoff), local.tm_isdst > 0,
                   local.tm_zone ? local.tm_zone : ""};
}

std::int64_t LocalZone::ToUtc(std::int64_t localSeconds) {
  // Zone changes are more than a day apart, so the offsets a day either side
  // are the only ones that can apply.
  std::optional<std::int64_t> best;
  for (std::int64_t probe : {localSeconds - kDay, localSeconds, localSeconds + kDay}) {
    int offset = At(probe).offsetSeconds;
    std::int64_t utc = localSeconds - offset;
    if (At(utc).offsetSeconds == offset && (!best || utc < *best)) best = utc;
  }
  if (best) return *best;
  return localSeconds - At(localSeconds - 2 * kDay).offsetSeconds;
}

}  // namespace platform::detail
