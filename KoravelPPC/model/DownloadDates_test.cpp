#include "DownloadDates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "finlet/CFinlet.h"
#include "platform/test_hooks.h"

namespace {

// Every text, met once or again among many others (more than are kept),
// gives the date the library reads from it: with and without a time and a
// zone, malformed, empty, and too long to keep.
TEST(DownloadDates, GiveTheLibrarysDateForEveryText) {
  platform::test::SetTimeZone("EST5EDT,M3.2.0,M11.1.0");
  std::vector<std::string> texts = {"", "2023", "20230230", "20231301120000", "20230312023000", "x20230101",
                                    "20230101120000.000[-5:EST]extra-text-beyond-the-kept-length",
                                    "20231105013000.000[-4:EDT]", "20231105013000.000[-5:EST]"};
  char text[64];
  for (int i = 0; i < 900; ++i) {
    std::snprintf(text, sizeof text, "2023%02d%02d%s", 1 + i % 12, 1 + i % 28,
                  i % 3 == 0 ? "" : i % 3 == 1 ? "120000.000[-5:EST]" : "083015[+10.5:LHST]");
    texts.emplace_back(text);
  }
  DownloadDates dates;
  std::uint32_t state = 5;
  for (int round = 0; round < 20000; ++round) {
    state = state * 1664525u + 1013904223u;
    const std::string& t = texts[(state >> 8) % texts.size()];
    ASSERT_EQ(dates.Of(t.c_str()), CFinlet::OfxDateTimeToPalmDateTime(t.c_str())) << t;
  }
  EXPECT_EQ(dates.Of(nullptr), CFinlet::OfxDateTimeToPalmDateTime(nullptr));
  platform::test::SetTimeZone("");
}

}  // namespace
