/*
 * Checks the chart's arithmetic and geometry, partly against fixed numbers and partly against
 * rules that must hold for a range of inputs. The sweep tests need only rows; the fixture adds a
 * layout with round numbers, on which the circle, hit and label tests build. Two further tests run
 * through four client areas, one for the room around the circle and one for labels. The label test
 * places, separates and measures each label in turn and hands its final box to the next ones as
 * taken.
 */
#include "screens/planning/ReportPieChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The rows share one name, since the tests that use this depend only on the amounts.
std::vector<ReportPieChart::Row> Rows(std::initializer_list<std::int64_t> amounts) {
  std::vector<ReportPieChart::Row> rows;
  for (std::int64_t amount : amounts) rows.push_back({u"row", amount});
  return rows;
}

// One case of the sweep table: the expected sweeps and percents stand in the order of the amounts,
// one for each.
struct SweepCase {
  const char* what;
  std::vector<std::int64_t> amounts;
  std::vector<int> sweeps;
  std::vector<int> percents;
};

TEST(ReportPieChart, SweepsAndPercentsFollowTheAmountsWithinOneCircle) {
  // Twice this value is more than a signed 64-bit sum can hold.
  const std::int64_t huge = 7205759403792793699;
  // Two rows leave 360 - 2 = 358 degrees to share, so three quarters is 268.5 and one quarter
  // 89.5, both truncated. A single row leaves 359 and takes them all.
  const SweepCase cases[] = {
      {"three quarters and a quarter", {7500, 2500}, {268, 89}, {75, 25}},
      {"expenses count by magnitude", {-7500, -2500}, {268, 89}, {75, 25}},
      {"one row below 2.00", {150}, {359}, {100}},
      {"total below 1.00", {40, 10}, {286, 71}, {80, 20}},
      {"huge amounts do not overflow", {huge, huge}, {179, 179}, {50, 50}},
      {"the smallest amount", {std::numeric_limits<std::int64_t>::min()}, {359}, {100}},
      {"nothing to share", {0, 0}, {0, 0}, {0, 0}},
  };
  for (const SweepCase& c : cases) {
    ReportPieChart chart;
    std::vector<ReportPieChart::Row> rows;
    for (std::int64_t amount : c.amounts) rows.push_back({u"row", amount});
    chart.SetRows(rows);
    // A wrong count must stop the test here, as the loop below indexes the expected lists by
    // wedge.
    ASSERT_EQ(chart.WedgeCount(), static_cast<int>(c.sweeps.size())) << c.what;
    for (int i = 0; i < chart.WedgeCount(); ++i) {
      EXPECT_EQ(chart.Wedges()[i].sweep, c.sweeps[i]) << c.what << " " << i;
      EXPECT_EQ(chart.Wedges()[i].percent, c.percents[i]) << c.what << " " << i;
    }
  }
}

TEST(ReportPieChart, WedgesFollowEachOtherFromDegree300AndNeverPassOneTurn) {
  // The counts lie on both sides of the limit for steps, and 400 is more than there are degrees,
  // so there each sweep is 0.
  for (int count : {1, 2, 7, 60, 61, 200, 400}) {
    ReportPieChart chart;
    chart.SetRows(std::vector<ReportPieChart::Row>(count, {u"r", 123}));
    const auto& wedges = chart.Wedges();
    EXPECT_EQ(wedges.front().start, ReportPieChart::kFirstDegree);
    const int step = count <= ReportPieChart::kMostWedgesWithSteps ? 1 : 0;
    for (int i = 1; i < count; ++i) EXPECT_EQ(wedges[i].start, wedges[i - 1].end + step);
    // 60 equal rows reach the full turn exactly: 60 sweeps of 5 degrees and 60 steps of 1.
    EXPECT_LE(wedges.back().end + step - wedges.front().start, 360) << count;
    EXPECT_EQ(wedges[count - 1].colour, ReportPieChart::PaletteColour(count - 1));
  }
  // 28 is the first index past the table and wraps to its first colour; 27 is the last entry.
  EXPECT_EQ(ReportPieChart::PaletteColour(28), RGB(153, 153, 255));
  EXPECT_EQ(ReportPieChart::PaletteColour(27), RGB(255, 0, 255));
}

class PieLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chart.SetRows(Rows({-7500, -2500}));
    // The client is 240 wide and 268 high. The centre's x of 120 is less than its y of 160, so the
    // width counts and the radius is (240 - 40) / 2 = 100.
    chart.Layout(RECT{0, 26, 240, 294});
  }
  // The point at `fraction` of the radius out along a degree.
  POINT Along(double degree, double fraction) const {
    // This follows the chart's direction, with the sine subtracted because screen y grows
    // downwards.
    const double angle = degree * std::numbers::pi / 180.0;
    const POINT c = chart.Centre();
    return {static_cast<int>(std::lround(c.x + fraction * chart.Radius() * std::cos(angle))),
            static_cast<int>(std::lround(c.y - fraction * chart.Radius() * std::sin(angle)))};
  }
  ReportPieChart chart;
};

TEST_F(PieLayoutTest, CircleFitsTheNarrowerSideAndDegreeZeroLiesRight) {
  EXPECT_EQ(chart.Centre().x, 120);
  EXPECT_EQ(chart.Centre().y, 160);
  EXPECT_EQ(chart.Radius(), 100);
  EXPECT_EQ(chart.RimPoint(0).x, 220);
  EXPECT_EQ(chart.RimPoint(0).y, 160);
  EXPECT_EQ(chart.RimPoint(90).y, 60);
  // 450 reduces to 90, the top of the circle, and -90 to 270, the bottom.
  EXPECT_EQ(chart.RimPoint(450).y, 60);
  EXPECT_EQ(chart.RimPoint(-90).y, 260);
}

TEST_F(PieLayoutTest, APointHitsOnlyTheWedgeUnderIt) {
  // Large enough that whole pixels keep each point within its degree.
  chart.Layout(RECT{0, 0, 4040, 4040});
  // The radius is now 2000, so at half of it one degree is about 17 pixels wide. The added half
  // degree aims at the middle of a degree, away from the borders that rounding could cross.
  for (int i = 0; i < chart.WedgeCount(); ++i) {
    const auto& wedge = chart.Wedges()[i];
    EXPECT_EQ(chart.HitTest(Along(wedge.mid + 0.5, 0.5)), i);
    EXPECT_EQ(chart.HitTest(Along(wedge.start + 0.5, 0.9)), i);
    // The step after the wedge belongs to none.
    EXPECT_EQ(chart.HitTest(Along(wedge.end + 0.5, 0.5)), -1);
  }
  // Degree 10 lies within the first wedge, so it is the distance of 1.2 radii that makes this a
  // miss.
  EXPECT_EQ(chart.HitTest(Along(10, 1.2)), -1);
  // Just below the horizontal on the right is degree 0, inside the first wedge.
  EXPECT_EQ(chart.HitTest(POINT{chart.Centre().x + 60, chart.Centre().y + 1}), 0);
}

TEST_F(PieLayoutTest, LabelsSitBesideTheirAnchorInTheirQuadrant) {
  const RECT client{0, 26, 240, 294};
  // The middle degrees are 434 and 613, which reduce to 74 and 253, so the anchors lie in
  // quadrants 1 and 3.
  for (const auto& wedge : chart.Wedges()) {
    const POINT anchor = chart.RimPoint(wedge.mid);
    const ReportPieChart::LabelPlacement narrow = chart.PlaceLabel(wedge, 20, 12, client);
    const int quadrant = chart.Quadrant(anchor);
    if (quadrant <= 2)
      EXPECT_EQ(narrow.rect.bottom, anchor.y);
    else
      EXPECT_EQ(narrow.rect.top, anchor.y);
    if (quadrant == 1 || quadrant == 4) {
      EXPECT_EQ(narrow.rect.left, anchor.x);
      EXPECT_EQ(narrow.format, static_cast<UINT>(DT_LEFT));
    } else {
      EXPECT_EQ(narrow.rect.right, anchor.x);
      EXPECT_EQ(narrow.format, static_cast<UINT>(DT_RIGHT));
    }
    // 400 is wider than the whole client, so no side of the anchor has room and the format must
    // become centred.
    const ReportPieChart::LabelPlacement wide = chart.PlaceLabel(wedge, 400, 12, client);
    EXPECT_EQ(wide.format, static_cast<UINT>(DT_CENTER));
  }
}

// The labels above the circle's top and below its bottom stay below the
// title band and clear of the bottom edge on the four screens' client
// areas; where they already are, the circle is the client's.
TEST(ReportPieChart, TheTopAndBottomLabelsClearTheTitleBandAndTheEdge) {
  // `moves` tells whether the circle must differ from the one laid out without labels. In the
  // first case the plain circle's top is at 60, and a label of 14 starts at 46, exactly where the
  // title band ends, so it stays.
  const struct {
    RECT client;
    ReportPieChart::LabelRoom room;
    bool moves;
  } screens[] = {{{0, 26, 240, 294}, {20, 14, 4}, false},
                 {{0, 52, 480, 588}, {40, 28, 8}, true},
                 {{0, 26, 240, 214}, {20, 14, 4}, true},
                 {{0, 52, 480, 428}, {40, 28, 8}, true}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.client.bottom);
    ReportPieChart chart;
    chart.Layout(screen.client, screen.room);
    const POINT top = chart.RimPoint(90);
    const POINT bottom = chart.RimPoint(270);
    EXPECT_GE(top.y - screen.room.labelHeight, screen.client.top + screen.room.titleHeight);
    EXPECT_LE(bottom.y + screen.room.labelHeight, screen.client.bottom - screen.room.margin);
    // The room for labels must not be bought with a tiny circle.
    EXPECT_GT(chart.Radius(), (screen.client.right - screen.client.left) / 4);
    ReportPieChart plain;
    plain.Layout(screen.client);
    // The area below the band keeps its left and right edges, so a moved circle shows in its
    // radius or its centre's y, not in x.
    EXPECT_EQ(screen.moves, plain.Radius() != chart.Radius() || plain.Centre().y != chart.Centre().y);
  }
}

// The comparisons are strict, as in Separate: boxes that only share an edge do not overlap, so
// labels may sit directly on one another.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Labels placed in order, each clear of the earlier ones, on the client
// areas of the four screens; a label that collides with none keeps the
// place beside its anchor.
TEST(ReportPieChart, ALabelThatWouldCoverAnEarlierOneMoves) {
  const struct {
    RECT client;
    int textHeight, textWidth;
  } screens[] = {{{0, 26, 240, 294}, 14, 70}, {{0, 52, 480, 588}, 28, 140},
                 {{0, 26, 240, 214}, 14, 70}, {{0, 52, 480, 428}, 28, 140}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.client.bottom);
    ReportPieChart chart;
    // The nine small rows share the 350 degrees with one large one and get sweeps from 4 down to
    // 0, so their anchors lie close together and their labels compete for the same place.
    chart.SetRows(Rows({-60000, -900, -800, -700, -600, -500, -400, -300, -200, -100}));
    chart.Layout(screen.client);
    std::vector<RECT> taken;
    int moved = 0;
    for (const auto& wedge : chart.Wedges()) {
      ReportPieChart::LabelPlacement place = chart.PlaceLabel(wedge, screen.textWidth, screen.textHeight, screen.client);
      // Separate changes the placement itself, so the first place is kept for the comparison
      // below.
      const RECT beside = place.rect;
      bool collides = false;
      for (const RECT& other : taken) collides |= Overlap(ReportPieChart::TextBox(place, screen.textWidth), other);
      chart.Separate(place, screen.textWidth, taken, screen.client);
      if (!collides) {
        EXPECT_TRUE(EqualRect(&place.rect, &beside));
      }
      moved += collides;
      // The box is measured again because the label may have moved, and this final one is what
      // later labels must avoid.
      const RECT box = ReportPieChart::TextBox(place, screen.textWidth);
      for (const RECT& other : taken) EXPECT_FALSE(Overlap(box, other)) << wedge.lineIndex;
      if (collides) {  // moved within the client
        EXPECT_GE(box.top, screen.client.top);
        EXPECT_LE(box.bottom, screen.client.bottom);
      }
      taken.push_back(box);
    }
    // Without a collision the checks on moved labels would pass with nothing tested.
    EXPECT_GT(moved, 0);  // the small wedges' labels did collide
  }
}

TEST(ReportPieChart, LabelTextsAsChosen) {
  ReportPieChart chart;
  chart.SetRows({{u"Food", -12345}, {u"Rent", -12345}});
  const auto& food = chart.Wedges()[0];
  // Two equal rows give 50 percent each, and -12345 is cut to -123 units. The spaces around the
  // brackets belong to the amount and stay even when no name or percent is beside it.
  EXPECT_EQ(ReportPieChart::LabelText(food, false, true, true), u" (-123) 50%");
  EXPECT_EQ(ReportPieChart::LabelText(food, true, false, false), u"Food");
  EXPECT_EQ(ReportPieChart::LabelText(food, true, true, false), u"Food (-123) ");
  EXPECT_EQ(ReportPieChart::LabelText(food, false, false, false), u"");
}

}  // namespace
