#include "screens/lists/CListEditorView.h"

#include <gtest/gtest.h>

#include "testing/KVViewTestHost.h"

namespace {

using kv_test::KVViewTestHost;
namespace pt = platform::headless;

using CategoriesEditor = CListEditorView<ListEditorKind::kCategories>;

int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// Pixels of the list's area (its client coordinates) as dark as black
// ink, and as light as white.
std::pair<int, int> DarkAndLight(HWND list, const RECT& area) {
  HDC dc = GetDC(list);
  int dark = 0, light = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const int brightness = Brightness(GetPixel(dc, x, y));
      dark += brightness < 3 * 64;
      light += brightness > 3 * 192;
    }
  ReleaseDC(list, dc);
  return {dark, light};
}

// A tapped category draws its name in the selection's text colour, on the
// selection's colour; the rows around it stay dark ink on white.
TEST(CategoriesEditor, TheSelectedNameTakesTheSelectionsTextColour) {
  for (const char* screen : {"240x320@96", "480x640@192"}) {
    SCOPED_TRACE(screen);
    KVViewTestHost host(screen);
    host.StartOnData({kAccountsSummaryView});
    host.Navigate(kHomeEditCategoriesCommand);
    ASSERT_EQ(kEditCategoriesView, host.CurrentView());
    HWND list = CategoriesEditor::PeekInstance()->GetList();
    constexpr int kRow = 2;
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, kRow, reinterpret_cast<LPARAM>(&row)));
    RECT onScreen = row;
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
    pt::Tap((onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2);
    ASSERT_EQ(kRow, CategoriesEditor::PeekInstance()->GetSelectedRow());

    const RECT inner{row.left + 1, row.top + 1, row.right - 1, row.bottom - 1};
    HDC dc = GetDC(list);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), GetPixel(dc, inner.right - 2, (row.top + row.bottom) / 2));
    ReleaseDC(list, dc);
    const auto [dark, light] = DarkAndLight(list, inner);
    EXPECT_EQ(0, dark);
    EXPECT_GT(light, 10);
    const int height = row.bottom - row.top;
    EXPECT_GT(DarkAndLight(list, RECT{row.left, row.top - height, row.right, row.top}).first, 10) << "the row above";
    host.KeepPictureOnFailure(std::string("category-selected-") + screen);
  }
}

}  // namespace
