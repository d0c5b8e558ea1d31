/*
 * Turns the date and time in an environment variable into an offset for the program's clock. The
 * text is parsed as local seconds since 1970, converted to UTC by the local zone, and compared
 * with the host's ticks.
 */
#include "EnvironmentClock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Calendar.h"
#include "LocalZone.h"

namespace platform::detail {

std::optional<std::int64_t> EnvironmentClock::ParseLocal(const char* text) {
  if (text == nullptr) return std::nullopt;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  const std::size_t length = std::strlen(text);
  // %n stores how many characters were read; comparing that with the length refuses trailing text.
  const bool dateOnly = std::sscanf(text, "%4d-%2d-%2d%n", &year, &month, &day, &used) == 3 &&
                        static_cast<std::size_t>(used) == length;
  if (!dateOnly) {
    char separator = 0;
    used = 0;
    const int fields = std::sscanf(text, "%4d-%2d-%2d%c%2d:%2d:%2d%n", &year, &month, &day, &separator, &hour,
                                   &minute, &second, &used);
    // Six fields mean the seconds are missing and the first %n was not reached. The second scan
    // measures the text up to the minutes: 16 characters for "2026-03-15 09:30".
    if (fields == 6) {
      second = 0;
      used = 0;
      std::sscanf(text, "%*4d-%*2d-%*2d%*c%*2d:%*2d%n", &used);
    }
    if (fields < 6 || (separator != ' ' && separator != 'T') || static_cast<std::size_t>(used) != length)
      return std::nullopt;
  }
  // The month is checked before DaysInMonth uses it. The lower bounds matter because %2d also
  // accepts a sign, as in "-5".
  if (year < 1601 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0)
    return std::nullopt;
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

std::int64_t EnvironmentClock::OffsetFromEnvironment(std::int64_t hostTicks) {
  const std::optional<std::int64_t> local = ParseLocal(std::getenv(kVariable));
  if (!local) return 0;
  const std::int64_t utcSeconds = LocalZone::Instance().ToUtc(*local);
  return (utcSeconds + kUnixEpochSeconds) * kTicksPerSecond - hostTicks;
}

}  // namespace platform::detail
