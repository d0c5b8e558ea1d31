#include "LocalZone.h"

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::detail::LocalZone;

int LibraryOffset(std::int64_t utcSeconds) {
  time_t t = static_cast<time_t>(utcSeconds);
  tm local{};
  return localtime_r(&t, &local) ? static_cast<int>(local.tm_gmtoff) : 0;
}

bool ZoneInstalled(const std::string& zone) {
  struct stat st;
  return zone.find('/') == std::string::npos || stat(("/usr/share/zoneinfo/" + zone).c_str(), &st) == 0;
}

class LocalZoneTest : public ::testing::Test {
 protected:
  void TearDown() override { LocalZone::Instance().Set(""); }
};

// The remembered offsets are the C library's at every instant: times in
// order through the changes of several years, 15 minutes apart, then times
// of two centuries in a scattered order, before and after 1970, in zones
// with changes of an hour and of half an hour, rules from a file or a TZ
// text, and none.
TEST_F(LocalZoneTest, OffsetIsTheLibrarysAcrossZoneChanges) {
  const std::vector<std::string> zones = {"America/New_York", "Europe/London", "Australia/Lord_Howe", "UTC",
                                          "EST5EDT,M3.2.0,M11.1.0", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"};
  constexpr std::int64_t k2019 = 1546300800;
  constexpr std::int64_t kSixYears = 6 * 365 * 86400LL;
  for (const std::string& zone : zones) {
    if (!ZoneInstalled(zone)) continue;
    LocalZone::Instance().Set(zone);
    LocalZone& local = LocalZone::Instance();
    int changes = 0;
    int previous = LibraryOffset(k2019);
    for (std::int64_t t = k2019; t < k2019 + kSixYears; t += 15 * 60) {
      const int expected = LibraryOffset(t);
      if (expected != previous) ++changes;
      previous = expected;
      ASSERT_EQ(local.OffsetAt(t), expected) << zone << " at " << t;
    }
    if (zone != "UTC") {
      EXPECT_GE(changes, 12) << zone;
    }
    std::uint64_t state = 1;
    for (int i = 0; i < 200000; ++i) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      // 1870 to 2070.
      const std::int64_t t = -3155673600LL + static_cast<std::int64_t>((state >> 20) % 6311347200u);
      ASSERT_EQ(local.OffsetAt(t), LibraryOffset(t)) << zone << " at " << t;
      ASSERT_EQ(local.OffsetAt(t), local.At(t).offsetSeconds) << zone << " at " << t;
    }
  }
}

// A new zone forgets what the old one's days were.
TEST_F(LocalZoneTest, ANewZoneForgetsTheOldOffsets) {
  constexpr std::int64_t kJuly2024 = 1720000000;
  LocalZone& local = LocalZone::Instance();
  local.Set("EST5EDT,M3.2.0,M11.1.0");
  EXPECT_EQ(local.OffsetAt(kJuly2024), -4 * 3600);
  local.Set("UTC0");
  EXPECT_EQ(local.OffsetAt(kJuly2024), 0);
  local.Set("<+1030>-10:30<+11>-11,M10.1.0,M4.1.0");
  EXPECT_EQ(local.OffsetAt(kJuly2024), 10 * 3600 + 1800);
}

}  // namespace
