/*
 * Checks the grid's layout, key moves and hit test with numbers worked out by hand, mostly on the
 * 65-cell icon grid at width 240.
 */
#include "screens/lists/CPickerGrid.h"

#include <gtest/gtest.h>

namespace {

// The icon picker's grid: 65 cells of 18 x 15 with gaps of 5.
CPickerGrid IconGrid(int width) {
  CPickerGrid grid(65, 18, 15, 5);
  grid.Layout(width, 32);
  return grid;
}

TEST(PickerGrid, LaysCellsOutColumnByColumn) {
  const CPickerGrid icons = IconGrid(240);
  EXPECT_EQ(icons.Columns(), 10);
  EXPECT_EQ(icons.Rows(), 7);
  // Ten cells and nine gaps take 225 of 240 px; half of the remaining 15, rounded down, is 7.
  EXPECT_EQ(icons.CellOrigin(0).x, 7);
  EXPECT_EQ(icons.CellOrigin(0).y, 32);
  EXPECT_EQ(icons.CellOrigin(7).x, 30) << "the second column";
  EXPECT_EQ(icons.CellOrigin(8).y, 52);

  CPickerGrid colours(48, 16, 16, 5);
  colours.Layout(240, 32);
  EXPECT_EQ(colours.Columns(), 11);
  EXPECT_EQ(colours.Rows(), 5);
  EXPECT_EQ(colours.CellOrigin(0).x, 7);

  // All are below the 23 px that one cell and its gap take, so the division gives 0 and the
  // minimum of one column applies.
  for (int width : {0, 10, 22}) {
    const CPickerGrid narrow = IconGrid(width);
    EXPECT_EQ(narrow.Columns(), 1) << width;
    EXPECT_EQ(narrow.Rows(), 65) << width;
    EXPECT_EQ(narrow.Moved(3, VK_DOWN), 4);
    EXPECT_EQ(narrow.Moved(3, VK_RIGHT), 3);
  }
}

TEST(PickerGrid, ArrowKeysAndTaps) {
  const CPickerGrid grid = IconGrid(240);
  struct Move {
    int from;
    UINT key;
    int to;
  } moves[] = {
      {6, VK_DOWN, 7},   {57, VK_RIGHT, 64}, {58, VK_RIGHT, 58}, {64, VK_DOWN, 64},
      {0, VK_UP, 0},     {3, VK_LEFT, 3},    {10, VK_LEFT, 3},   {7, VK_UP, 6},
      {5, VK_RETURN, 5},
  };
  for (const Move& m : moves) EXPECT_EQ(grid.Moved(m.from, m.key), m.to) << m.from << " key " << m.key;

  struct Tap {
    POINT point;
    int cell;
  } taps[] = {
      {{7, 32}, 0},     {{25, 47}, 0},    {{26, 47}, -1},   {{25, 48}, -1}, {{10, 50}, -1},
      {{10, 10}, -1},   {{10, 52}, 1},    {{30, 32}, 7},    {{214, 52}, 64}, {{214, 72}, -1}, {{236, 32}, -1},
      {{10, 400}, -1},  {{-3, 40}, -1},
  };
  for (const Tap& t : taps) EXPECT_EQ(grid.HitTest(t.point), t.cell) << t.point.x << "," << t.point.y;
}

}  // namespace
