// The local time zone, taken from TZ (or set by a test), on the C library's
// zone rules.
#pragma once

#include <cstdint>
#include <string>

namespace platform::detail {

struct ZoneState {
  int offsetSeconds;  // local - UTC
  bool daylight;
  std::string abbreviation;
};

class LocalZone {
 public:
  static LocalZone& Instance();

  // A TZ string; empty returns to the environment's zone.
  void Set(const std::string& tz);
  // The zone's state at a UTC instant (seconds since 1970).
  ZoneState At(std::int64_t utcSeconds);
  // The UTC instant of a local time: the earlier one when the local time
  // occurs twice, and the offset in force before the change when it is
  // skipped.
  std::int64_t ToUtc(std::int64_t localSeconds);

 private:
  LocalZone() = default;
};

}  // namespace platform::detail
