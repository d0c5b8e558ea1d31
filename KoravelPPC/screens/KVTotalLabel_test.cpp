#include "screens/KVTotalLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/testing.h"
#include "testing/KVKitScreens.h"

namespace {

namespace pt = platform::testing;

bool Ink(int x, int y) {
  const COLORREF c = pt::ScreenPixel(x, y);
  return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 160;
}

// Rows with ink in the column of the area.
int InkHeight(const RECT& area, int x) {
  int rows = 0;
  for (int y = area.top; y < area.bottom; ++y) rows += Ink(x, y);
  return rows;
}

// The tallest ink within `columns` columns of the first (or last) inked
// column of the area; 0 when it has none.
int EndGlyphHeight(const RECT& area, bool last, int columns) {
  const int step = last ? -1 : 1;
  for (int x = last ? area.right - 1 : area.left; x >= area.left && x < area.right; x += step) {
    if (InkHeight(area, x) == 0) continue;
    int tallest = 0;
    for (int i = 0; i < columns; ++i) tallest = std::max(tallest, InkHeight(area, x + step * i));
    return tallest;
  }
  return 0;
}

// A total as wide as a budget column: one that fits ends in its last
// digit; one that does not shows its sign first and ends in the dots of
// an ellipsis, never in digits that would read as another number.
TEST(TotalLabel, ATotalWiderThanItsLabelIsMarkedAsCut) {
  kv_test::OnEveryScreen([](const char* screen, HWND host, int s) {
    KVTotalLabel total;
    const RECT place{10 * s, 40 * s, 70 * s, 55 * s};
    ASSERT_NE(nullptr, total.Create(nullptr, host, place));
    RECT onScreen{};
    GetWindowRect(total.Window(), &onScreen);
    total.Show(u"-600.00 ", -60000);
    pt::PumpUntilIdle();
    EXPECT_GE(EndGlyphHeight(onScreen, true, s), 3 * s);  // the last zero
    total.Show(u"-100000000071.99 ", -10000000007199);
    pt::PumpUntilIdle();
    EXPECT_LE(EndGlyphHeight(onScreen, false, s), 2 * s);  // the minus sign
    const int last = EndGlyphHeight(onScreen, true, s);     // a dot
    EXPECT_GT(last, 0);
    EXPECT_LE(last, 2 * s);
    if (::testing::Test::HasFailure()) pt::WriteScreenPng(pt::FailurePicturePath(std::string("total-label-") + screen));
  });
}

}  // namespace
