/*
 * Checks the time calls against known instants, over the whole FILETIME range and around daylight
 * changes. The helpers turn dates into 64-bit ticks of 100 ns and back, so that times can be
 * compared as numbers and printed when a check fails. Tests that need a certain clock or zone set
 * it through the platform::test hooks, and the fixture undoes this after each test.
 */
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {

// wDayOfWeek stays 0 whatever the date, which does no harm because the conversion to FILETIME
// ignores it.
SYSTEMTIME Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  SYSTEMTIME t{};
  t.wYear = WORD(y), t.wMonth = WORD(mo), t.wDay = WORD(d);
  t.wHour = WORD(h), t.wMinute = WORD(mi), t.wSecond = WORD(s), t.wMilliseconds = WORD(ms);
  return t;
}

std::int64_t Ticks(const FILETIME& f) {
  return static_cast<std::int64_t>((std::uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime);
}
FILETIME FromTicks(std::int64_t t) {
  return FILETIME{DWORD(std::uint64_t(t) & 0xFFFFFFFFu), DWORD(std::uint64_t(t) >> 32)};
}

// Goes through the function under test; f starts at zero, so a failed conversion is reported and
// gives 0.
std::int64_t ToTicks(const SYSTEMTIME& t) {
  FILETIME f{};
  EXPECT_TRUE(SystemTimeToFileTime(&t, &f));
  return Ticks(f);
}

// The number in brackets is the weekday, with 0 for Sunday.
std::string Text(const SYSTEMTIME& t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d (%d)", t.wYear, t.wMonth,
                t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
  return buffer;
}

// The zone by name, or its rule string where the host lacks zone files.
std::string Zone(const std::string& name) {
  struct stat st;
  if (stat(("/usr/share/zoneinfo/" + name).c_str(), &st) == 0) return name;
  // In these rules M3.2.0 is the second Sunday of March and M3.5.0 the last one, at 2:00 unless a
  // time such as /3 follows. Any name other than New York gets the Berlin rule.
  return name == "America/New_York" ? "EST5EDT,M3.2.0,M11.1.0" : "CET-1CEST,M3.5.0,M10.5.0/3";
}

class TimeTest : public ::testing::Test {
 protected:
  // The hooks change state of the whole process, so a fixed clock or zone would otherwise carry
  // over into the next test.
  void TearDown() override {
    platform::test::SetFixedSystemTime(std::nullopt);
    platform::test::SetFixedTickCount(std::nullopt);
    platform::test::SetTimeZone("");
  }
};

}  // namespace

TEST_F(TimeTest, RejectsInvalidFields) {
  // Each entry breaks one rule: a field out of range, a day its month lacks (2023 and 1900 are not
  // leap years), or a year just outside 1601 to 30827.
  const SYSTEMTIME invalid[] = {
      Make(2024, 0, 1),         Make(2024, 13, 1),          Make(2024, 1, 0),
      Make(2024, 4, 31),        Make(2023, 2, 29),          Make(1900, 2, 29),
      Make(2024, 1, 1, 24),     Make(2024, 1, 1, 0, 60),    Make(2024, 1, 1, 0, 0, 60),
      Make(2024, 1, 1, 0, 0, 0, 1000), Make(1600, 12, 31, 23, 59, 59), Make(30828, 1, 1),
  };
  for (const SYSTEMTIME& t : invalid) {
    FILETIME f{1, 2};
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&t, &f)) << Text(t);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  FILETIME f;
  SYSTEMTIME leap = Make(2000, 2, 29, 23, 59, 59, 999);
  // 29 February 2000 was a Tuesday, 2, so 6 is a wrong weekday as well and must be accepted all
  // the same.
  leap.wDayOfWeek = 6;
  EXPECT_TRUE(SystemTimeToFileTime(&leap, &f));
  leap.wDayOfWeek = 77;  // ignored
  EXPECT_TRUE(SystemTimeToFileTime(&leap, &f));
}

TEST_F(TimeTest, KnownInstantsAndWeekdays) {
  EXPECT_EQ(ToTicks(Make(1601, 1, 1)), 0);
  // From 1601 to 1970 there are 134774 days, or 11644473600 seconds, at 10 million ticks each.
  EXPECT_EQ(ToTicks(Make(1970, 1, 1)), 116444736000000000LL);
  // One second and 5 ms are 10,000,000 + 50,000 ticks.
  EXPECT_EQ(ToTicks(Make(2000, 1, 1, 0, 0, 1, 5)), 125911584000000000LL + 10'050'000);
  SYSTEMTIME t;
  FILETIME f = FromTicks(0);
  ASSERT_TRUE(FileTimeToSystemTime(&f, &t));
  EXPECT_EQ(Text(t), "1601-01-01 00:00:00.000 (1)");
  f = FromTicks(ToTicks(Make(30827, 12, 31, 23, 59, 59, 999)));
  ASSERT_TRUE(FileTimeToSystemTime(&f, &t));
  EXPECT_EQ(Text(t), "30827-12-31 23:59:59.999 (5)");
  f = FromTicks(ToTicks(Make(2024, 2, 29, 12)));
  ASSERT_TRUE(FileTimeToSystemTime(&f, &t));
  EXPECT_EQ(t.wDayOfWeek, 4);

  // Only the top bit is set, which makes the 64-bit value negative.
  FILETIME negative{0, 0x80000000u};
  SetLastError(0);
  EXPECT_FALSE(FileTimeToSystemTime(&negative, &t));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(TimeTest, RoundTripsOverTheWholeRange) {
  const std::int64_t last = ToTicks(Make(30827, 12, 31, 23, 59, 59, 999));
  // A day is 864,000,000,000 ticks. The extra hour and 1.2345 ms move the time of day at each
  // step, and 997 days move the weekday by 3, so the samples vary in both.
  const std::int64_t step = 864'000'000'000LL * 997 + 36'000'012'345LL;  // 997 days and a bit
  int previousWeekday = -1;
  std::int64_t previousDay = 0;
  for (std::int64_t i = 0; i <= last / step; ++i) {
    std::int64_t ticks = i * step;
    // SYSTEMTIME holds nothing finer than a millisecond, 10,000 ticks, so the rest is cut off
    // before the round trip is compared.
    FILETIME f = FromTicks(ticks - ticks % 10'000), back;
    SYSTEMTIME t;
    ASSERT_TRUE(FileTimeToSystemTime(&f, &t));
    ASSERT_TRUE(SystemTimeToFileTime(&t, &back)) << Text(t);
    ASSERT_EQ(Ticks(back), Ticks(f)) << Text(t);
    std::int64_t day = Ticks(f) / 864'000'000'000LL;
    if (previousWeekday >= 0) {
      // Checks the weekday against the previous sample by the days between them, without a second
      // calendar.
      ASSERT_EQ(t.wDayOfWeek, (previousWeekday + (day - previousDay)) % 7);
    }
    previousWeekday = t.wDayOfWeek, previousDay = day;
  }
}

TEST_F(TimeTest, LocalTimeFollowsTheZoneRulesAtThatInstant) {
  // `repeated`: the second pass of a local hour that occurs twice, which
  // converts back to the first.
  struct Case {
    const char* zone;
    SYSTEMTIME utc;
    SYSTEMTIME local;
    bool repeated = false;
  } cases[] = {
      {"America/New_York", Make(2024, 1, 15, 12), Make(2024, 1, 15, 7)},
      {"America/New_York", Make(2024, 7, 1, 12), Make(2024, 7, 1, 8)},
      {"America/New_York", Make(2024, 3, 10, 6, 59, 59), Make(2024, 3, 10, 1, 59, 59)},
      {"America/New_York", Make(2024, 3, 10, 7), Make(2024, 3, 10, 3)},
      {"America/New_York", Make(2024, 11, 3, 5, 59, 59), Make(2024, 11, 3, 1, 59, 59)},
      {"America/New_York", Make(2024, 11, 3, 6), Make(2024, 11, 3, 1), true},
      {"Europe/Berlin", Make(2024, 1, 15, 12), Make(2024, 1, 15, 13)},
      {"Europe/Berlin", Make(2024, 3, 31, 0, 59, 59), Make(2024, 3, 31, 1, 59, 59)},
      {"Europe/Berlin", Make(2024, 3, 31, 1), Make(2024, 3, 31, 3)},
      {"Europe/Berlin", Make(2024, 10, 27, 0, 59, 59), Make(2024, 10, 27, 2, 59, 59)},
      {"Europe/Berlin", Make(2024, 10, 27, 1), Make(2024, 10, 27, 2), true},
      {"UTC", Make(2024, 7, 1, 12), Make(2024, 7, 1, 12)},
  };
  for (const Case& c : cases) {
    // UTC bypasses Zone, which would give it the Berlin rule on a host without zone files.
    platform::test::SetTimeZone(c.zone == std::string("UTC") ? "UTC" : Zone(c.zone));
    FILETIME utc = FromTicks(ToTicks(c.utc)), local, back;
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(Ticks(local), ToTicks(c.local)) << c.zone << " " << Text(c.utc);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    // One hour is 36,000,000,000 ticks. In New York 6:00 UTC on 3 November is the second 1:00, and
    // that converts back to the first, 5:00 UTC.
    EXPECT_EQ(Ticks(back), Ticks(utc) - (c.repeated ? 36'000'000'000LL : 0)) << c.zone << " " << Text(c.utc);
  }
}

TEST_F(TimeTest, AmbiguousAndSkippedLocalTimes) {
  platform::test::SetTimeZone(Zone("America/New_York"));
  // 1:30 occurs at 5:30 UTC on the daylight clock and again at 6:30 UTC on the standard one.
  FILETIME local = FromTicks(ToTicks(Make(2024, 11, 3, 1, 30))), utc;
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  EXPECT_EQ(Ticks(utc), ToTicks(Make(2024, 11, 3, 5, 30)));  // the earlier 1:30
  // The clock jumps from 2:00 to 3:00 that day, so 2:30 does not exist; with the standard offset
  // of 5 hours it becomes 7:30 UTC.
  local = FromTicks(ToTicks(Make(2024, 3, 10, 2, 30)));
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  EXPECT_EQ(Ticks(utc), ToTicks(Make(2024, 3, 10, 7, 30)));  // read as standard time
}

TEST_F(TimeTest, LocalRoundTripsOverTheWholeRange) {
  for (const char* name : {"America/New_York", "Europe/Berlin"}) {
    platform::test::SetTimeZone(Zone(name));
    // A day is left free at both ends so that the zone offset cannot push a time out of the
    // FILETIME range.
    const std::int64_t first = ToTicks(Make(1601, 1, 2)), last = ToTicks(Make(30827, 12, 30));
    const std::int64_t step = 864'000'000'000LL * 3001 + 12'345'670'000LL;
    for (std::int64_t i = 0; i <= (last - first) / step; ++i) {
      std::int64_t ticks = first + i * step;
      FILETIME utc = FromTicks(ticks), local, back, again;
      ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
      ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
      ASSERT_TRUE(FileTimeToLocalFileTime(&back, &again));
      // The local times are compared and not the UTC ones, because a time in a repeated hour may
      // come back as its first pass.
      ASSERT_EQ(Ticks(again), Ticks(local)) << name << " " << ticks;
    }
  }
}

TEST_F(TimeTest, FixedClockAndZone) {
  platform::test::SetFixedSystemTime(Make(2024, 7, 4, 16, 30, 5, 250));
  platform::test::SetTimeZone(Zone("America/New_York"));
  SYSTEMTIME t;
  GetSystemTime(&t);
  EXPECT_EQ(Text(t), "2024-07-04 16:30:05.250 (4)");
  GetLocalTime(&t);
  EXPECT_EQ(Text(t), "2024-07-04 12:30:05.250 (4)");

  // A value with the top bit set shows that the fixed count is kept as unsigned.
  platform::test::SetFixedTickCount(0xFFFFFFF0u);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  platform::test::SetFixedTickCount(std::nullopt);
  DWORD a = GetTickCount(), b = GetTickCount();
  // The unsigned difference holds even if the count wraps between the two calls.
  EXPECT_LE(DWORD(b - a), 60'000u);

  platform::test::SetFixedSystemTime(std::nullopt);
  GetSystemTime(&t);
  EXPECT_GE(t.wYear, 2024);

  SetLastError(0);
  // t is a valid time, so the refusal must be for access and not for a bad argument.
  EXPECT_FALSE(SetLocalTime(&t));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(TimeTest, TimeZoneInformation) {
  TIME_ZONE_INFORMATION info;
  platform::test::SetFixedSystemTime(Make(2024, 7, 1, 12));
  platform::test::SetTimeZone(Zone("America/New_York"));
  EXPECT_EQ(GetTimeZoneInformation(&info), DWORD(TIME_ZONE_ID_DAYLIGHT));
  // Biases are minutes to add to local time to get UTC: 300 for New York's standard time, and 60
  // less while daylight time is in force.
  EXPECT_EQ(info.Bias, 300);
  EXPECT_EQ(info.DaylightBias, -60);
  EXPECT_EQ(info.StandardBias, 0);
  EXPECT_EQ(std::u16string(info.StandardName), u"EST");
  EXPECT_EQ(std::u16string(info.DaylightName), u"EDT");
  // Second Sunday of March at 2:00; first Sunday of November at 2:00.
  EXPECT_EQ(info.DaylightDate.wMonth, 3);
  // wDay is the week of the month here, not a date: 2 for the second Sunday, and 5 below for the
  // last.
  EXPECT_EQ(info.DaylightDate.wDay, 2);
  EXPECT_EQ(info.DaylightDate.wDayOfWeek, 0);
  EXPECT_EQ(info.DaylightDate.wHour, 2);
  EXPECT_EQ(info.StandardDate.wMonth, 11);
  EXPECT_EQ(info.StandardDate.wDay, 1);
  EXPECT_EQ(info.StandardDate.wHour, 2);

  platform::test::SetFixedSystemTime(Make(2024, 12, 1, 12));
  platform::test::SetTimeZone(Zone("Europe/Berlin"));
  EXPECT_EQ(GetTimeZoneInformation(&info), DWORD(TIME_ZONE_ID_STANDARD));
  EXPECT_EQ(info.Bias, -60);
  EXPECT_EQ(info.DaylightDate.wMonth, 3);
  EXPECT_EQ(info.DaylightDate.wDay, 5);  // last Sunday
  EXPECT_EQ(info.DaylightDate.wHour, 2);
  EXPECT_EQ(info.StandardDate.wMonth, 10);
  EXPECT_EQ(info.StandardDate.wDay, 5);
  // Each change is given on the clock in force before it, so Berlin leaves daylight time at 3:00
  // and enters it at 2:00.
  EXPECT_EQ(info.StandardDate.wHour, 3);

  platform::test::SetTimeZone("UTC");
  EXPECT_EQ(GetTimeZoneInformation(&info), DWORD(TIME_ZONE_ID_UNKNOWN));
  EXPECT_EQ(info.Bias, 0);
}

TEST_F(TimeTest, CompareFileTime) {
  // b has a high part of 1 and a low part of 0, so comparing the low parts alone would rank it
  // below a.
  FILETIME a = FromTicks(5), b = FromTicks(0x100000000LL), c = FromTicks(5);
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_EQ(CompareFileTime(&b, &a), 1);
  EXPECT_EQ(CompareFileTime(&a, &c), 0);
}
