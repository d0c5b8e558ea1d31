/*
 * Tests the parsing of the clock variable's text and the offset worked out from it. The offset
 * test fixes both the time zone and the host's reading, so its result does not depend on the
 * machine or the moment it runs.
 */
#include "EnvironmentClock.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Calendar.h"
#include "platform/test_hooks.h"

namespace {

using platform::detail::EnvironmentClock;

// Local seconds since 1970 with no zone applied, the same measure ParseLocal returns.
std::int64_t Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return platform::DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

TEST(EnvironmentClock, ReadsADateWithOrWithoutItsTimeAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> local;
  };
  // 2024 is a leap year and 2023 is not, so 29 February is accepted in one and refused in the
  // other.
  const Case cases[] = {
      {"2026-03-15 09:30:05", Local(2026, 3, 15, 9, 30, 5)},
      {"2026-03-15T09:30:05", Local(2026, 3, 15, 9, 30, 5)},
      {"2026-03-15 09:30", Local(2026, 3, 15, 9, 30)},
      {"2026-03-15", Local(2026, 3, 15)},
      {"2024-02-29 23:59:59", Local(2024, 2, 29, 23, 59, 59)},
      {"2023-02-29", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-03-15 24:00", std::nullopt},
      {"2026-03-15 09:60", std::nullopt},
      {"2026-03-15 09:30:05 junk", std::nullopt},
      {"2026-03-15x09:30", std::nullopt},
      {"tomorrow", std::nullopt},
      {"", std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.local, EnvironmentClock::ParseLocal(c.text)) << (c.text ? c.text : "null");
}

TEST(EnvironmentClock, OffsetMakesTheHostsNowReadTheLocalTimeNamed) {
  // One hour ahead of UTC in winter and two in summer, from the last Sunday of March to the last
  // Sunday of October.
  platform::test::SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  const std::int64_t host = (1'700'000'000LL + platform::detail::kUnixEpochSeconds) * platform::detail::kTicksPerSecond;
  setenv(EnvironmentClock::kVariable, "2026-07-01 12:00:00", 1);
  const std::int64_t utcTicks = host + EnvironmentClock::OffsetFromEnvironment(host);
  // Summer time: local noon is 10:00 UTC.
  EXPECT_EQ((Local(2026, 7, 1, 10) + platform::detail::kUnixEpochSeconds) * platform::detail::kTicksPerSecond,
            utcTicks);
  setenv(EnvironmentClock::kVariable, "not a date", 1);
  // Text that cannot be read leaves the clock on the host's time, just as an unset variable does.
  EXPECT_EQ(0, EnvironmentClock::OffsetFromEnvironment(host));
  unsetenv(EnvironmentClock::kVariable);
  EXPECT_EQ(0, EnvironmentClock::OffsetFromEnvironment(host));
  platform::test::SetTimeZone("");
}

}  // namespace
