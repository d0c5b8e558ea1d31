// The clock a test may set for a started program: $KORAVEL_NOW names the
// local date and time at which the program's clock starts, and from there it
// runs on with the host's clock. Test-only; nothing sets it in use.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::detail {

class EnvironmentClock {
 public:
  static constexpr const char* kVariable = "KORAVEL_NOW";

  // "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DDTHH:MM:SS", "YYYY-MM-DD HH:MM" or
  // "YYYY-MM-DD" (midnight): the local time in seconds since 1970;
  // nullopt for any other text or a date that does not exist.
  static std::optional<std::int64_t> ParseLocal(const char* text);
  // The ticks to add to the host's UTC ticks now for the clock to read the
  // variable's time; 0 without the variable or with a text it cannot read.
  static std::int64_t OffsetFromEnvironment(std::int64_t hostTicks);
};

}  // namespace platform::detail
