#include "screens/KVTotalLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless_driver.h"
#include "screens/KVTextExtent.h"
#include "testing/KVKitScreens.h"

namespace {

namespace pt = platform::headless;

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

std::vector<int> Lefts(const std::vector<RECT>& places) {
  std::vector<int> lefts;
  for (const RECT& place : places) lefts.push_back(place.left);
  return lefts;
}
std::vector<int> Rights(const std::vector<RECT>& places) {
  std::vector<int> rights;
  for (const RECT& place : places) rights.push_back(place.right);
  return rights;
}

// Totals under columns 100-150 and 150-200 of a line from 10.
TEST(TotalLabel, ATotalWiderThanItsColumnTakesTheRoomToItsLeft) {
  const std::vector<RECT> columns = {{100, 0, 148, 15}, {150, 0, 198, 15}};
  const struct {
    const char* what;
    std::vector<int> needs;
    std::vector<int> lefts;
    std::vector<int> rights;
  } cases[] = {
      {"both fit their columns", {40, 40}, {100, 150}, {148, 198}},
      {"the right one wider: the left one ends where it begins", {40, 90}, {68, 108}, {108, 198}},
      {"the left one wider", {70, 40}, {78, 150}, {148, 198}},
      {"never left of the line's start", {120, 150}, {10, 48}, {48, 198}},
  };
  for (const auto& c : cases) {
    const std::vector<RECT> places = KVTotalLabel::PlacesInRow(c.needs, columns, 10);
    EXPECT_EQ(c.lefts, Lefts(places)) << c.what;
    EXPECT_EQ(c.rights, Rights(places)) << c.what;
  }
  // A short total between two wide ones gives up its column's room.
  const std::vector<RECT> places =
      KVTotalLabel::PlacesInRow({80, 8, 100}, {{50, 0, 98, 15}, {100, 0, 148, 15}, {150, 0, 198, 15}}, 1);
  EXPECT_EQ((std::vector<int>{10, 90, 98}), Lefts(places));
  EXPECT_EQ((std::vector<int>{90, 98, 198}), Rights(places));
}

// A value beside its caption: a wide one takes the caption's spare room,
// then room to its right, the caption's text whole.
TEST(TotalLabel, AWideValueTakesTheRoomItsCaptionLeavesAndShowsWhole) {
  kv_test::OnEveryScreen([](const char*, HWND host, int s) {
    HWND caption = CreateWindowExW(0, u"STATIC", u"Difference :", WS_CHILD | WS_VISIBLE | SS_RIGHT, 0, 0, 0, 0, host,
                                   nullptr, nullptr, nullptr);
    KVTotalLabel value;
    ASSERT_NE(nullptr, value.Create(nullptr, host, RECT{}));
    const RECT captionBox{24 * s, 10 * s, 120 * s, 30 * s};
    const RECT box{120 * s, 10 * s, 216 * s, 30 * s};
    value.PlaceBeside(caption, captionBox, box, 240 * s);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(caption, WM_GETFONT, 0, 0));
    const int captionText = KVTextExtent::Width(caption, font, u"Difference :");
    for (const char16_t* text : {u"-50.00", u"-87779675141.23", u"-9999999999999.99"}) {
      SCOPED_TRACE(platform::Utf16ToUtf8(text));
      value.Show(text, -1);
      RECT placed{};
      GetWindowRect(value.Window(), &placed);
      MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&placed), 2);
      RECT captionPlaced{};
      GetWindowRect(caption, &captionPlaced);
      MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&captionPlaced), 2);
      EXPECT_LE(value.TextWidth(), placed.right - placed.left);
      EXPECT_LE(captionText, captionPlaced.right - captionPlaced.left);
      EXPECT_EQ(captionPlaced.right, placed.left);
      EXPECT_LE(placed.right, 240 * s);
      if (text[1] == u'5') {
        EXPECT_EQ(box.left, placed.left) << "a value that fits keeps its place";
        EXPECT_EQ(box.right, placed.right);
      }
    }
    DestroyWindow(caption);
  });
}

}  // namespace
