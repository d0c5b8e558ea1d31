/*
 * Checks that bitmaps, icons and menus described in static tables can be loaded by number and then
 * behave as ordinary objects, down to single pixels and menu states. A second test checks the
 * rectangle functions by small worked cases. The resource test registers its tables first, since
 * the load calls find their data there, and reuses one device context for the bitmap and for the
 * icon's canvas.
 */
#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "platform/win32.h"

namespace {

// Pixels are 0xRRGGBB, row by row: index 1 is (1, 0), green, and index 2 is (0, 1), blue, as the
// test expects below.
const DWORD kPixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
const platform::BitmapResource kBitmaps[] = {{100, 2, 2, kPixels}};
// The last value is the transparent colour; it equals the fourth pixel, so the icon leaves (1, 1)
// unpainted.
const platform::IconResource kIcons[] = {{200, 2, 2, kPixels, 0xFFFF00}};
// The first number is the depth: the three items at 1 go into the popup before them, which gives
// two items in the menu and three under "File".
const platform::MenuResourceItem kItems[] = {
    {0, MF_POPUP, 0, u"File"}, {1, MF_STRING, 11, u"Open"}, {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING | MF_GRAYED, 12, u"Exit"}, {0, MF_STRING, 13, u"Done"}};
const platform::MenuResource kMenus[] = {{300, kItems, 5}};

TEST(Resources, BitmapsMenusAndIconsComeFromTheProgramsTables) {
  platform::headless::Session session;
  platform::RegisterBitmapResources(kBitmaps, 1);
  platform::RegisterIconResources(kIcons, 1);
  platform::RegisterMenuResources(kMenus, 1);

  HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(100));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 2);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(101)), nullptr);

  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(300));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  HMENU file = GetSubMenu(menu, 0);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 11u);
  // The command is looked up from the top menu although its item lies in the submenu.
  EXPECT_TRUE(GetMenuState(menu, 12, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(GetMenuItemID(menu, 1), 13u);
  CheckMenuItem(menu, 11, MF_BYCOMMAND | MF_CHECKED);
  // Set by command through the parent and read by position in the submenu: both ways reach the
  // same item.
  EXPECT_TRUE(GetMenuState(file, 0, MF_BYPOSITION) & MF_CHECKED);
  DestroyMenu(menu);
  // Destroying the menu takes its submenus along.
  EXPECT_FALSE(IsMenu(file));

  HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(200));
  ASSERT_NE(icon, nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(dc, 4, 4);
  SelectObject(dc, canvas);
  RECT all{0, 0, 4, 4};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawIcon(dc, 0, 0, icon);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));  // the transparent pixel
  DestroyIcon(icon);
  // Putting the first object back releases the canvas from the context before it is deleted.
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(Rectangles, HelpersFollowTheExclusiveRightAndBottom) {
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out{};
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  RECT expected{5, 5, 10, 10};
  EXPECT_TRUE(EqualRect(&out, &expected));
  RECT c{20, 20, 30, 30};
  EXPECT_FALSE(IntersectRect(&out, &a, &c));
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_TRUE(PtInRect(&a, POINT{9, 9}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 9}));
  // {0,0,10,10} moves to {2,3,12,13} and then grows to {1,2,13,14}.
  OffsetRect(&a, 2, 3);
  InflateRect(&a, 1, 1);
  EXPECT_EQ(a.left, 1);
  EXPECT_EQ(a.bottom, 14);
  // The second rectangle covers the full width of the lower half, so the remainder is a single
  // rectangle, {0,0,10,5}.
  RECT top{0, 0, 10, 10}, lower{0, 5, 10, 10};
  EXPECT_TRUE(SubtractRect(&out, &top, &lower));
  EXPECT_EQ(out.bottom, 5);
}

}  // namespace
