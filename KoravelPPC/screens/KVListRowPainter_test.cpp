/*
 * Draws a real owner-drawn list in a headless session and checks the result by reading screen
 * pixels. HostProc is the parent window's procedure and paints each row from the globals g_amounts
 * and g_rowColour, so the contrast test sets these before it pumps messages and puts them back at
 * its end. OnScreen turns a list cell into screen coordinates for HasColourIn and InkContrast,
 * which scan it. Repainting needs InvalidateRect and then PumpUntilIdle, since the pixels change
 * only once the paint messages have run.
 */
#include "screens/KVListRowPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/headless_driver.h"
#include "screens/KVReportList.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVViewWindow.h"

namespace {

namespace pt = platform::headless;

constexpr COLORREF kRowColour = RGB(200, 220, 255);
// Indexed by row, so a test's list may have at most three rows.
std::int64_t g_amounts[] = {1250, -4000, 0};
COLORREF g_rowColour = kRowColour;
constexpr int kListId = 7;

KVReportList* g_list = nullptr;

// WM_DRAWITEM carries the control id in wParam, which picks out the test's list.
LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM && wParam == kListId) {
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    KVListRowPainter painter(item, KVListRowPainter::Alternating(g_rowColour));
    painter.PaintBackground();
    painter.PaintCell(0, u"A very long account name that cannot fit", DT_LEFT);
    painter.PaintAmount(1, u"88888888", g_amounts[item.itemID]);
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Looks for one exact colour, so text pixels blended by smoothing do not count.
bool HasColourIn(const RECT& area, COLORREF colour) {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (pt::ScreenPixel(x, y) == colour) return true;
  return false;
}

RECT OnScreen(HWND list, int row, int column) {
  RECT cell{};
  cell.top = column;
  cell.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
  POINT a{cell.left, cell.top}, b{cell.right, cell.bottom};
  ClientToScreen(list, &a);
  ClientToScreen(list, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

TEST(ListRowPainter, AlternatesRowsCutsTextsAndDrawsNegativesInRed) {
  pt::Session session;
  KVViewWindow view;
  ASSERT_NE(nullptr, view.Create(nullptr, u"RowPainterHost", &HostProc));
  KVReportList list;
  g_list = &list;
  ASSERT_NE(nullptr, list.Create(nullptr, view.Window(), kListId, RECT{0, 0, 200, 150},
                                 KVReportList::kOwnerDrawnData, KVReportList::kStandardExStyle));
  list.AddColumn({0, u"Name", 100});
  list.AddColumn({0, u"Amount", 90, LVCFMT_RIGHT});
  list.SetRowCount(3);
  InvalidateRect(list.Window(), nullptr, TRUE);
  pt::PumpUntilIdle();

  RECT row0 = OnScreen(list.Window(), 0, 1);
  RECT row1 = OnScreen(list.Window(), 1, 1);
  // Row 0 holds 1250 and row 1 holds -4000, so only the second may contain red.
  EXPECT_FALSE(HasColourIn(row0, kNegativeAmountColour));
  EXPECT_TRUE(HasColourIn(row1, kNegativeAmountColour));
  EXPECT_EQ(kRowColour, pt::ScreenPixel(row0.right - 2, row0.top + 1));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), pt::ScreenPixel(row1.right - 2, row1.top + 1));
  // The long name ends inside its column: column 1 starts on the row colour.
  RECT name0 = OnScreen(list.Window(), 0, 1);
  EXPECT_EQ(kRowColour, pt::ScreenPixel(name0.left + 1, name0.top + 1));

  // The selected row is highlighted only while the list has the focus.
  list.Select(2);
  // The focus goes to the parent first, so row 2 is selected but drawn without the highlight.
  SetFocus(view.Window());
  InvalidateRect(list.Window(), nullptr, TRUE);
  pt::PumpUntilIdle();
  RECT row2 = OnScreen(list.Window(), 2, 1);
  EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), pt::ScreenPixel(row2.right - 3, row2.top + 3));
  SetFocus(list.Window());
  InvalidateRect(list.Window(), nullptr, TRUE);
  pt::PumpUntilIdle();
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), pt::ScreenPixel(row2.right - 3, row2.top + 3));
  if (::testing::Test::HasFailure()) pt::WriteScreenPng(pt::FailurePicturePath("row_painter"));
  g_list = nullptr;
}

// Relative luminance as WCAG defines it: each channel is scaled to 0..1, made linear and weighted.
// The weights add up to 1, so black gives 0 and white 1.
double Luminance(COLORREF colour) {
  auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(GetRValue(colour)) + 0.7152 * channel(GetGValue(colour)) + 0.0722 * channel(GetBValue(colour));
}

// Runs from 1 for equal colours to 1.05 / 0.05 = 21 for black and white; the order of the
// arguments does not matter. Pure red has luminance 0.2126, so on white it reaches 1.05 / 0.2626,
// about 4.0.
double Contrast(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast of any pixel inside the area against its corner's colour.
double InkContrast(RECT area) {
  InflateRect(&area, -2, -2);  // inside the focus box
  const COLORREF background = pt::ScreenPixel(area.right - 2, area.top + 1);
  // 1 is the ratio of equal colours, so an area without text gives 1 and fails the limits.
  double best = 1;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) best = std::max(best, Contrast(pt::ScreenPixel(x, y), background));
  return best;
}

// Red amounts on the default stripe and on the window colour, and every
// text of the selected row, are readable.
TEST(ListRowPainter, TextsKeepTheirContrastOnStripesAndTheSelection) {
  for (const char* screen : {"240x320@96", "480x640@192"}) {
    SCOPED_TRACE(screen);
    pt::SessionOptions options;
    options.screen = screen;
    pt::Session session(options);
    g_rowColour = KVSettingsRecords::DefaultRowColour();
    // Every amount is negative, so the selected row would show red if the painter did not suppress
    // it there.
    std::fill(std::begin(g_amounts), std::end(g_amounts), -4000);
    KVViewWindow view;
    ASSERT_NE(nullptr, view.Create(nullptr, u"RowPainterHost", &HostProc));
    KVReportList list;
    ASSERT_NE(nullptr, list.Create(nullptr, view.Window(), kListId, RECT{0, 0, 200, 150},
                                   KVReportList::kOwnerDrawnData, KVReportList::kStandardExStyle));
    list.AddColumn({0, u"Name", 100});
    list.AddColumn({0, u"Amount", 90, LVCFMT_RIGHT});
    list.SetRowCount(3);
    list.Select(1);
    SetFocus(list.Window());
    InvalidateRect(list.Window(), nullptr, TRUE);
    pt::PumpUntilIdle();
    EXPECT_GE(InkContrast(OnScreen(list.Window(), 0, 1)), 3.0);  // red on the stripe
    EXPECT_GE(InkContrast(OnScreen(list.Window(), 2, 1)), 3.0);  // red on white
    const RECT selected = OnScreen(list.Window(), 1, 1);
    EXPECT_FALSE(HasColourIn(selected, kNegativeAmountColour));
    EXPECT_GE(InkContrast(selected), 4.5);
    if (::testing::Test::HasFailure()) pt::WriteScreenPng(pt::FailurePicturePath(std::string("row_contrast-") + screen));
  }
  // The first test relies on these globals; g_amounts[1] was -4000 before and needs no reset.
  g_rowColour = kRowColour;
  g_amounts[0] = 1250;
  g_amounts[2] = 0;
}

}  // namespace
