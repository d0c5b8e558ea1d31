#include "screens/planning/ReportDetailWidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

struct WidthsCase {
  int available, icons, iconWidth;
  ReportDetailWidths::Needs needs;
  std::vector<int> widths;
};

TEST(ReportDetailWidths, AmountFirstThenTwoTwoThreeSevenths) {
  const WidthsCase cases[] = {
      // 240 wide, payee rows: "-1200.00" needs 55 of 164, above 48.
      {200, 2, 18, {55, 30}, {18, 18, 30, 30, 45, 55}},
      // A short amount takes three tenths: (164 - 1) / 10 * 3.
      {200, 2, 18, {40, 0}, {18, 18, 32, 32, 48, 48}},
      // 480 wide, a category row: one icon column of 24.
      {440, 1, 24, {100, 80}, {24, 82, 82, 123, 123}},
      // A date with its year keeps its need; type and name share 60 as 2 : 3.
      {200, 2, 18, {55, 48}, {18, 18, 48, 24, 36, 55}},
      // An amount wider than the list keeps it all and cuts there.
      {100, 2, 18, {90, 30}, {18, 18, 0, 0, 0, 64}},
      {0, 1, 18, {55, 30}, {18, 0, 0, 0, 0}},
  };
  for (const WidthsCase& c : cases) {
    SCOPED_TRACE(c.available);
    EXPECT_EQ(c.widths, ReportDetailWidths::Widths(c.available, c.icons, c.iconWidth, c.needs));
  }
}

// Every list width, amount and date: the amount whole whenever it fits,
// then the date, never past the list, the type and name as 2 : 3.
TEST(ReportDetailWidths, EveryWidthKeepsTheAmountThenTheDateWholeWithinTheList) {
  for (int available = 40; available <= 480; available += 3) {
    for (int amountNeed = 20; amountNeed <= 400; amountNeed += 7) {
      for (int dateNeed : {0, 30, 48, 91}) {
        const std::vector<int> widths = ReportDetailWidths::Widths(available, 2, 18, {amountNeed, dateNeed});
        ASSERT_EQ(6u, widths.size());
        const int shared = available - 36;
        const int amount = widths[5];
        EXPECT_EQ(amountNeed <= shared ? std::max(amountNeed, (shared - 1) / 10 * 3) : shared, amount);
        const int rest = std::max(0, shared - amount - 1);
        EXPECT_EQ(dateNeed <= rest / 7 * 2 ? rest / 7 * 2 : std::min(dateNeed, rest), widths[2]);
        EXPECT_EQ(widths[3] * 3, widths[4] * 2);
        const int total = std::accumulate(widths.begin(), widths.end(), 0);
        EXPECT_LE(total, available);
        EXPECT_GE(total + 7, available) << "more than a unit left over";
      }
    }
  }
}

}  // namespace
