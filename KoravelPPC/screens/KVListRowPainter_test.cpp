#include "screens/KVListRowPainter.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/testing.h"
#include "screens/KVReportList.h"
#include "screens/KVViewWindow.h"

namespace {

namespace pt = platform::testing;

constexpr COLORREF kRowColour = RGB(200, 220, 255);
constexpr std::int64_t kAmounts[] = {1250, -4000, 0};
constexpr int kListId = 7;

KVReportList* g_list = nullptr;

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM && wParam == kListId) {
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    KVListRowPainter painter(item, KVListRowPainter::Alternating(kRowColour));
    painter.PaintBackground();
    painter.PaintCell(0, u"A very long account name that cannot fit", DT_LEFT);
    painter.PaintAmount(1, u"88888888", kAmounts[item.itemID]);
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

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
  EXPECT_FALSE(HasColourIn(row0, kNegativeAmountColour));
  EXPECT_TRUE(HasColourIn(row1, kNegativeAmountColour));
  EXPECT_EQ(kRowColour, pt::ScreenPixel(row0.right - 2, row0.top + 1));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), pt::ScreenPixel(row1.right - 2, row1.top + 1));
  // The long name ends inside its column: column 1 starts on the row colour.
  RECT name0 = OnScreen(list.Window(), 0, 1);
  EXPECT_EQ(kRowColour, pt::ScreenPixel(name0.left + 1, name0.top + 1));

  // The selected row is highlighted only while the list has the focus.
  list.Select(2);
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

}  // namespace
