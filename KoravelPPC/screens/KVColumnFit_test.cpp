/*
 * Checks the column widths with tables of lists and sweeps over list widths. The table tests feed
 * each row to Fit and compare the result with widths worked out by hand, first for lists where
 * preferences or headings decide, then for rows too narrow for the floors. The two sweeps expect
 * no exact widths: they hold Fit to its rules at many list widths, with Floor and SqueezedFloor as
 * the bounds. Every result of Fit must also add up to the list's width, so a lost or extra pixel
 * fails.
 */
#include "screens/KVColumnFit.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using S = KVColumnSpec;

using Columns = std::vector<KVColumnSpec>;

// One list and the widths expected for it. `widths` runs in the order of `columns` and has to add
// up to `available`; `what` names the row when it fails.
struct FitCase {
  const char* what;
  int available;
  std::vector<KVColumnSpec> columns;
  std::vector<int> widths;
};

// Widths of 140 and 60 kept on a list of 200 keep their shares on one of 400: 280 and 120. An
// image stands outside the scaling: 18 comes off 100 first, and two equal texts halve the other 82
// into 41 each.
TEST(ColumnFit, FitsThePreferencesToTheListWithEveryFloorKept) {
  // In the row where an amount gives to cut texts, 25, 25 and 100 double to 50, 50 and 200 on a
  // list of 300. The texts then lack 100 and 30 of their widest, and the amount has 140 above its
  // own 60, so it hands over 130 and keeps 70. Where the kept widths already add up to the list,
  // as 50 and 150 do on 200, nothing moves although the text is cut.
  const FitCase cases[] = {
      {"nothing kept: texts share what the amount leaves",
       200,
       {S::Text({.minimum = 30}), S::Text({.minimum = 30}), S::Amount({.widest = 60})},
       {70, 70, 60}},
      {"widths kept on a list half as wide double",
       400,
       {S::Text({.minimum = 30}, 140), S::Amount({.widest = 50}, 60)},
       {280, 120}},
      {"widths kept on a list twice as wide halve",
       100,
       {S::Text({.minimum = 30}, 140), S::Amount({.widest = 20}, 60)},
       {70, 30}},
      {"a kept amount narrower than its texts takes their width from the text",
       200,
       {S::Text({.minimum = 30}, 150), S::Amount({.widest = 90}, 50)},
       {110, 90}},
      {"a text kept at 0 next to a wide amount gets at least its minimum back",
       240,
       {S::Image(18), S::Date({.widest = 50}, 40), S::Text({.minimum = 40}), S::Amount({.widest = 100}, 172)},
       {18, 50, 40, 132}},
      {"a text kept narrower than a word gets its minimum from the others",
       200,
       {S::Text({.minimum = 40}, 10), S::Text({.minimum = 40}, 190)},
       {40, 160}},
      {"a text without a width takes what the kept ones leave",
       300,
       {S::Text({.minimum = 20}, 100), S::Text({.minimum = 20}), S::Text({.minimum = 20}, 50)},
       {100, 150, 50}},
      {"image columns keep their width",
       100,
       {S::Image(18, 50), S::Text({.minimum = 10}, 40), S::Text({.minimum = 10}, 40)},
       {18, 41, 41}},
      {"a date takes its need, the texts keep their minimums, amounts share the rest",
       150,
       {S::Date({.widest = 50}), S::Text({.minimum = 30}), S::Amount({.widest = 60}), S::Amount({.widest = 60})},
       {50, 30, 35, 35}},
      {"with nothing left for amounts every column gives way",
       50,
       {S::Text({.minimum = 60}), S::Amount({.widest = 40})},
       {30, 20}},
      {"an amount kept wider than its texts gives what it has over to cut texts by what they lack",
       300,
       {S::Text({.widest = 150, .minimum = 30}, 25), S::Text({.widest = 80, .minimum = 30}, 25),
        S::Amount({.widest = 60}, 100)},
       {150, 80, 70}},
      {"texts that show whole leave a wide amount as kept",
       200,
       {S::Text({.widest = 80, .minimum = 30}, 100), S::Amount({.widest = 50}, 100)},
       {100, 100}},
      {"widths a person left on the list as it is stay, a cut text too",
       200,
       {S::Text({.widest = 150, .minimum = 30}, 50), S::Amount({.widest = 60}, 150)},
       {50, 150}},
      {"no room", 0, {S::Text({.minimum = 20}, 30)}, {0}},
  };
  // The expectations don't end the test on a failure, so one run reports every row that is wrong.
  for (const FitCase& c : cases) {
    const std::vector<int> widths = KVColumnFit::Fit(c.available, c.columns);
    EXPECT_EQ(c.widths, widths) << c.what;
    // This also guards the table: a row whose expected widths don't add up to its list fails here
    // even if Fit returns exactly those widths.
    EXPECT_EQ(c.available, std::accumulate(widths.begin(), widths.end(), 0)) << c.what;
  }
}

// An empty or short list: its headings whole, the columns sharing alike.
TEST(ColumnFit, AmountsAndDatesKeepTheirHeadingsAndWithoutTextsShareAlike) {
  // The least widths are 40, 48 and 56, together 144. On 240 an equal share of 80 covers them all.
  // On 150 the share is 50, so the amount takes 56; half of the other 94 is 47, so the text takes
  // 48 and the date is left with 46.
  const Columns kEmpty = {S::Date({.heading = 40}), S::Text({.minimum = 48}), S::Amount({.heading = 56})};
  // In the last row the kept 20 and 80 double to 40 and 160. The text lacks 160 of its widest, but
  // the amount can only go down to its heading of 56, so it gives 104 and the text ends at 144.
  const FitCase cases[] = {
      {"amounts and dates without texts share the list alike with the texts", 240, kEmpty, {80, 80, 80}},
      {"each at least its heading in a narrow list", 150, kEmpty, {46, 48, 56}},
      {"an amount keeps its heading whole beside short texts",
       200,
       {S::Text({.minimum = 30}), S::Amount({.widest = 20, .heading = 56})},
       {144, 56}},
      {"a floor above an equal share is taken, the others share what is left alike",
       200,
       {S::Text({.minimum = 90}), S::Text({.minimum = 30}), S::Amount({.heading = 40})},
       {90, 55, 55}},
      {"an amount's heading stays whole when it gives its room to a cut text",
       200,
       {S::Text({.widest = 200, .minimum = 30}, 20), S::Amount({.widest = 20, .heading = 56}, 80)},
       {144, 56}},
  };
  for (const FitCase& c : cases) {
    const std::vector<int> widths = KVColumnFit::Fit(c.available, c.columns);
    EXPECT_EQ(c.widths, widths) << c.what;
    EXPECT_EQ(c.available, std::accumulate(widths.begin(), widths.end(), 0)) << c.what;
  }
}

// A row whose list is narrower than its columns' floors together: in the first, 50, 40 and 100
// make 190 against 150. A new row that has room for its floors would not test the squeeze.
struct SqueezeCase {
  const char* what;
  int available;
  std::vector<KVColumnSpec> columns;
  std::vector<int> widths;
};

// A row too narrow for every floor: the ordinary amounts stay whole first.
TEST(ColumnFit, TooNarrowARowKeepsTheOrdinaryAmountsWhole) {
  // Traced for the row with a heading of 60: date 50, text 40 and amount 60 leave 10 of 160, so
  // text and amount get 5 each. Where two texts give way, the widths of 50, 40, 60 and 40 are 30
  // too many for 160; the texts have 20 and 40 above their least, so they give 10 and 20. Where
  // the least widths don't help, 50, 20 and 40 still exceed 100, so the text stays at 40 and the
  // amount gets 10.
  const SqueezeCase cases[] = {
      {"the texts' minimums leave the ordinary amount room: it gets what is over",
       150,
       {S::Date({.widest = 50}), S::Text({.minimum = 40, .least = 20}), S::Amount({.widest = 100, .ordinary = 40})},
       {50, 40, 60}},
      {"what is over goes evenly to texts and amounts",
       160,
       {S::Date({.widest = 50}), S::Text({.widest = 70, .minimum = 40, .least = 20}),
        S::Amount({.widest = 100, .ordinary = 40})},
       {50, 55, 55}},
      {"none above what it lacks of its widest text: the text whole",
       200,
       {S::Date({.widest = 50}), S::Text({.widest = 70, .minimum = 40, .least = 20}),
        S::Amount({.widest = 150, .ordinary = 40})},
       {50, 70, 80}},
      {"amounts get their headings before the rest is shared",
       160,
       {S::Date({.widest = 50}), S::Text({.widest = 80, .minimum = 40, .least = 20}),
        S::Amount({.widest = 100, .heading = 60, .ordinary = 40})},
       {50, 45, 65}},
      {"else the texts give way towards their least, in proportion to what they have over it",
       160,
       {S::Date({.widest = 50}), S::Text({.minimum = 40, .least = 20}), S::Text({.minimum = 60, .least = 20}),
        S::Amount({.widest = 100, .ordinary = 40})},
       {50, 30, 40, 40}},
      {"two amounts: each its ordinary width, the rest evenly up to their widest",
       190,
       {S::Text({.minimum = 40, .least = 20}), S::Amount({.widest = 100, .ordinary = 40}),
        S::Amount({.widest = 70, .ordinary = 50})},
       {40, 80, 70}},
      {"amounts without an ordinary width share what is over with no text",
       160,
       {S::Date({.widest = 50}), S::Text({.widest = 70, .minimum = 40, .least = 20}), S::Amount({.widest = 100})},
       {50, 40, 70}},
      {"when the texts' least cannot make every ordinary amount whole, texts keep their minimum",
       100,
       {S::Date({.widest = 50}), S::Text({.minimum = 40, .least = 20}), S::Amount({.widest = 100, .ordinary = 40})},
       {50, 40, 10}},
      {"and amounts share the rest evenly, none above its ordinary width: the narrower one whole",
       200,
       {S::Text({.minimum = 40, .least = 20}), S::Amount({.widest = 200, .ordinary = 60}),
        S::Amount({.widest = 300, .ordinary = 200})},
       {40, 60, 100}},
      {"texts give way to their least when their minimums leave amounts nothing",
       80,
       {S::Date({.widest = 50}), S::Text({.minimum = 40, .least = 20}), S::Amount({.widest = 100, .ordinary = 40})},
       {50, 20, 10}},
      {"an amount without an ordinary width takes nothing from the texts' minimums",
       150,
       {S::Date({.widest = 50}), S::Text({.minimum = 70, .least = 20}), S::Amount({.widest = 100})},
       {50, 70, 30}},
      {"nor when the minimums alone are too wide: every column gives way",
       100,
       {S::Text({.minimum = 80, .least = 20}), S::Text({.minimum = 80, .least = 20}), S::Amount({.widest = 40})},
       {40, 40, 20}},
      {"an amount's heading is kept whole as its ordinary texts are: texts give way for it",
       100,
       {S::Text({.minimum = 60, .least = 30}), S::Amount({.widest = 100, .heading = 50, .ordinary = 20})},
       {50, 50}},
      {"without a least a text keeps its minimum",
       150,
       {S::Date({.widest = 50}), S::Text({.minimum = 70}), S::Amount({.widest = 100, .ordinary = 40})},
       {50, 70, 30}},
  };
  for (const SqueezeCase& c : cases) {
    const std::vector<int> widths = KVColumnFit::Fit(c.available, c.columns);
    EXPECT_EQ(c.widths, widths) << c.what;
    EXPECT_EQ(c.available, std::accumulate(widths.begin(), widths.end(), 0)) << c.what;
  }
}

// The number of texts left out is a tenth rounded up: one of ten, two of eleven, three of thirty.
// A single text has nothing to be compared with and stays.
TEST(ColumnFit, TheOrdinaryWidthLeavesOutTheWidestTenth) {
  // For 90 and 40 the wider is left out, and 90 is beyond 50, a quarter above 40, so the answer is
  // 40. For 50 and 45 the limit is about 56, so the 50 left out still counts and is the answer.
  const struct {
    const char* what;
    std::vector<int> widths;
    int ordinary;
  } cases[] = {
      {"none", {}, 0},
      {"one text is its own ordinary width", {90}, 90},
      {"of two the narrower", {90, 40}, 40},
      {"of two alike the wider: at most a quarter wider is no outlier", {50, 45}, 50},
      {"one huge among ten", {40, 42, 41, 40, 40, 95, 44, 40, 40, 43}, 44},
      {"two among eleven", {40, 95, 40, 40, 96, 40, 40, 40, 40, 40, 40}, 40},
      {"three huge among thirty: the widest of the rest",
       [] {
         std::vector<int> widths(30, 45);
         // Three of thirty are exactly the tenth that is left out, so the single 50 is the widest
         // remaining and must win over the 45s.
         widths[3] = widths[10] = widths[20] = 95;
         widths[7] = 50;
         return widths;
       }(),
       50},
      {"equal widths", {45, 45, 45}, 45},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.ordinary, KVColumnFit::Ordinary(c.widths)) << c.what;
    // The same texts as counts by width, to hold both ways of asking to one answer. The width is
    // the index, so a row's widths must stay below 100.
    std::vector<int> countOfWidth(100, 0);
    for (int width : c.widths) ++countOfWidth[static_cast<std::size_t>(width)];
    // Without texts the two differ: the counts give -1, the list of widths gives 0.
    EXPECT_EQ(c.widths.empty() ? -1 : c.ordinary, KVColumnFit::OrdinaryOfCounts(countOfWidth)) << c.what;
  }
}

// Whatever was kept, at every list width the floors fit in: the columns
// fill the list and none is below its floor.
TEST(ColumnFit, NoColumnBelowItsFloorWhenTheFloorsFit) {
  // Nothing kept, everything kept almost closed, one column kept far wider than any list here, and
  // a plain mix.
  const std::vector<std::vector<int>> kept = {{0, 0, 0, 0}, {1, 1, 1, 1}, {0, 900, 3, 0}, {40, 0, 60, 172}};
  // The floors are 18, 45, 40 and 55, together 158, so 160 is just wide enough. A larger floor
  // below needs a larger start here. Steps of 7 vary what is left over when widths are rounded.
  for (int available = 160; available <= 480; available += 7) {
    for (const std::vector<int>& widths : kept) {
      const std::vector<KVColumnSpec> columns = {S::Image(18, widths[0]), S::Date({.widest = 45}, widths[1]),
                                                 S::Text({.minimum = 40}, widths[2]),
                                                 S::Amount({.widest = 55}, widths[3])};
      const std::vector<int> fitted = KVColumnFit::Fit(available, columns);
      EXPECT_EQ(available, std::accumulate(fitted.begin(), fitted.end(), 0)) << available;
      for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_GE(fitted[i], KVColumnFit::Floor(columns[i])) << "column " << i << " at " << available;
    }
  }
}

// At every width too narrow for the floors, the columns still fill the
// list, and while texts can give way to their least the ordinary amounts
// show whole.
TEST(ColumnFit, NarrowListsKeepTheSqueezedFloorsWhileTheyFit) {
  // The full floors add up to 399 and the squeezed ones to 249: 18, 45, 28, 68 and 90. The sweep
  // thus crosses both limits, and its last width, 400, has room for every full floor.
  const std::vector<KVColumnSpec> columns = {S::Image(18), S::Date({.widest = 45}),
                                             S::Text({.widest = 170, .minimum = 48, .least = 28}),
                                             S::Amount({.widest = 140, .heading = 56, .ordinary = 68}),
                                             S::Amount({.widest = 148, .heading = 55, .ordinary = 90})};
  int squeezed = 0;
  // Summed from SqueezedFloor itself, so the limit follows the columns when their numbers change.
  for (const KVColumnSpec& column : columns) squeezed += KVColumnFit::SqueezedFloor(column);
  for (int available = 1; available <= 400; available += 3) {
    const std::vector<int> fitted = KVColumnFit::Fit(available, columns);
    EXPECT_EQ(available, std::accumulate(fitted.begin(), fitted.end(), 0)) << available;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      EXPECT_LE(0, fitted[i]) << "column " << i << " at " << available;
      // Below this limit not every squeezed floor can be kept, so there only the sum and widths of
      // at least 0 are required.
      if (squeezed <= available) {
        EXPECT_GE(fitted[i], KVColumnFit::SqueezedFloor(columns[i])) << "column " << i << " at " << available;
      }
    }
  }
}

}  // namespace
