// The local time zone, taken from TZ (or set by a test), on the C library's
// zone rules.
#pragma once

#include <array>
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
  // Its offset there (local - UTC, seconds), as At gives it; remembered
  // for each day the offset holds all through, so that times by the
  // thousand (a statement's dates) ask the C library once a day.
  int OffsetAt(std::int64_t utcSeconds);
  // The UTC instant of a local time: the earlier one when the local time
  // occurs twice, and the offset in force before the change when it is
  // skipped.
  std::int64_t ToUtc(std::int64_t localSeconds);

 private:
  // What is known of a UTC day (seconds since 1970 / 86400): its offset,
  // or that it has more than one.
  struct DayOffset {
    enum Kind : std::uint8_t { kUnknown, kOne, kChanging };
    std::int64_t day = 0;
    int offset = 0;
    Kind kind = kUnknown;
  };
  static constexpr std::size_t kRememberedDays = 1024;

  LocalZone() = default;
  // The C library's offset; the caller holds the zone's lock.
  static int OffsetFromLibrary(std::int64_t utcSeconds);

  std::array<DayOffset, kRememberedDays> m_days{};
};

}  // namespace platform::detail
