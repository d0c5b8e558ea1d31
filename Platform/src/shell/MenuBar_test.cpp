/*
 * Drives the soft-key menu bar and pop-up menus through a headless session, with taps and key
 * presses, and checks the commands that reach the host window. The fixture registers a small menu
 * resource, builds a bar from it and records the handle passed with each WM_INITMENUPOPUP. Tests
 * of TrackPopupMenuEx queue their input with OnNextModal, because the call does not return until
 * its menu has closed. Expected positions are worked out from the row, separator and border sizes
 * that the pop-up code uses, so a change of those sizes must be made here too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/ControlTestHost.h"
#include "platform/headless_driver_dialogs.h"
#include "shell/PopupMenu.h"

using namespace platform::headless;
using namespace platform::controls::test;

namespace {

constexpr UINT kMenuId = 500;
// The first number is the nesting depth. About, Accounts, the separator and Delete lie under Menu,
// while Edit, at depth 2, lies under Accounts.
const platform::MenuResourceItem kItems[] = {
    {0, MF_STRING, 100, u"Done"},   {0, MF_POPUP, 0, u"Menu"},     {1, MF_STRING, 101, u"About"},
    {1, MF_POPUP, 0, u"Accounts"},  {2, MF_STRING, 102, u"Edit"},  {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, 103, u"Delete"},
};
const platform::MenuResource kMenus[] = {{kMenuId, kItems, std::size(kItems)}};

class MenuBarTest : public ::testing::Test {
 protected:
  MenuBarTest() {
    platform::RegisterMenuResources(kMenus, std::size(kMenus));
    // Greying Delete here shows that the owner is asked before the menu is read, since a level
    // copies its item flags when it is created. For the Accounts submenu, which has no item 103,
    // the call changes nothing.
    host.hook = [this](HWND, UINT message, WPARAM wParam, LPARAM, bool&) -> LRESULT {
      if (message == WM_INITMENUPOPUP) {
        popups.push_back(reinterpret_cast<HMENU>(wParam));
        EnableMenuItem(reinterpret_cast<HMENU>(wParam), 103, MF_BYCOMMAND | MF_GRAYED);
      }
      return 0;
    };
  }
  // The hook writes to popups, which is destroyed before host, so it must be gone before the
  // members are torn down.
  ~MenuBarTest() override { host.hook = nullptr; }

  HWND CreateBar(DWORD flags = 0) {
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = host.window();
    info.dwFlags = flags | SHCMBF_HMENU;
    info.nToolBarId = kMenuId;
    EXPECT_TRUE(SHCreateMenuBar(&info));
    PumpUntilIdle();
    // Drops whatever the host recorded while the bar was made, so that a test compares only the
    // results of its own input.
    host.take();
    return info.hwndMB;
  }
  // Knows only the labels of kItems and taps the middle of the row where each is laid out. Delete
  // at single scale is 1 for the border, 40 for two rows, 7 for the separator and 10 for half a
  // row, so 58 pixels below the menu's top. A menu wider than 200 pixels is taken to be drawn at
  // double scale.
  void TapItem(const std::u16string& text) {
    HWND menu = FindWindowByClass(u"PopupMenu");
    ASSERT_NE(menu, nullptr);
    RECT r = ScreenRect(menu);
    // Items are found by their ink: the menu's rows, top to bottom.
    int index = text == u"About" ? 0 : text == u"Accounts" ? 1 : text == u"Edit" ? 0 : 3;
    int rowHeight = 20 * (r.right - r.left > 200 ? 2 : 1);
    int y = r.top + 1 + index * rowHeight + rowHeight / 2;
    if (index == 3) y = r.top + 1 + 2 * rowHeight + 7 + rowHeight / 2;
    Tap(r.left + 20, y);
  }
  void TapRightKey(HWND bar) {
    RECT r = ScreenRect(bar);
    Tap(r.right - 10, (r.top + r.bottom) / 2);
  }

  // Declared before host so that the session exists before the host window and outlives it.
  Session session;
  ControlTestHost host;
  std::vector<HMENU> popups;
};

TEST_F(MenuBarTest, BarSitsAtTheBottomAndTheLeftKeyIsACommand) {
  HWND bar = CreateBar();
  RECT r = ScreenRect(bar);
  EXPECT_EQ(r.bottom, 320);
  EXPECT_EQ(r.top, 320 - 26);
  EXPECT_EQ(r.right - r.left, 240);
  PressSoftKey(0);
  EXPECT_EQ(host.take(), (std::vector{Command(100, 0)}));
}

TEST_F(MenuBarTest, RightKeyOpensThePopupAfterInitMenuPopupAndAGreyedItemDoesNothing) {
  HWND bar = CreateBar();
  TapRightKey(bar);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 0)));
  ASSERT_NE(FindWindowByClass(u"PopupMenu"), nullptr);
  // A greyed item leaves the menu open, which is why About can be tapped next without opening it
  // again.
  TapItem(u"Delete");
  EXPECT_TRUE(host.take().empty());
  TapItem(u"About");
  EXPECT_EQ(host.take(), (std::vector{Command(101, 0)}));
  EXPECT_EQ(FindWindowByClass(u"PopupMenu"), nullptr);
}

TEST_F(MenuBarTest, SubmenuItemIsChosenAndKeysWorkInAnOpenMenu) {
  HWND bar = CreateBar();
  TapRightKey(bar);
  TapItem(u"Accounts");
  // The submenu announces itself with a WM_INITMENUPOPUP of its own, after the one for the outer
  // menu.
  EXPECT_EQ(popups.size(), 2u);
  Tap(0, 0);  // outside every level: dismissed
  EXPECT_EQ(FindWindowByClass(u"PopupMenu"), nullptr);
  EXPECT_TRUE(host.take().empty());

  PressSoftKey(1);
  // A fresh menu has nothing selected, so the first Down lands on the first row, About.
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  EXPECT_EQ(host.take(), (std::vector{Command(101, 0)}));
  PressSoftKey(1);
  PressBack();
  EXPECT_EQ(FindWindowByClass(u"PopupMenu"), nullptr);
  EXPECT_TRUE(host.take().empty());
}

TEST_F(MenuBarTest, DisabledSoftKeysDoNothing) {
  HWND bar = CreateBar();
  TBBUTTONINFOW info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_STATE;
  // A state of 0 has no TBSTATE_ENABLED bit, so this disables the button at index 1, the right
  // key.
  info.fsState = 0;
  SendMessageW(bar, TB_SETBUTTONINFOW, 1, reinterpret_cast<LPARAM>(&info));
  PressSoftKey(1);
  EXPECT_EQ(FindWindowByClass(u"PopupMenu"), nullptr);
  // The owner must not even be asked to prepare a menu that will not open.
  EXPECT_TRUE(popups.empty());
  SendMessageW(bar, TB_ENABLEBUTTON, 100, FALSE);
  PressSoftKey(0);
  EXPECT_TRUE(host.take().empty());
  EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONENABLED, 100, 0));
  SendMessageW(bar, TB_ENABLEBUTTON, 100, TRUE);
  PressSoftKey(0);
  EXPECT_EQ(host.take(), (std::vector{Command(100, 0)}));
}

TEST_F(MenuBarTest, TrackPopupMenuReturnsTheChosenCommand) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 7, u"Colour");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, 8, u"Delete");
  // Runs while the menu is shown. Ten pixels down from its top is inside the first row, which
  // covers pixels 1 to 20, so the answer is 7.
  OnNextModal([](HWND shown) {
    RECT r = ScreenRect(shown);
    Tap(r.left + 10, r.top + 10);
  });
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 40, 60, host.window(), nullptr), 7);
  OnNextModal([](HWND) { PressBack(); });
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 40, 60, host.window(), nullptr), 0);
  // A scripted answer is returned without any menu being opened.
  ScriptModalAnswer(8);
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 40, 60, host.window(), nullptr), 8);
  DestroyMenu(menu);
}

TEST(MenuBarPicture, LabelsAndGreyedKeyAtTwoResolutions) {
  for (const char* screen : {"240x320@96", "480x640@192"}) {
    Session session(SessionOptions{screen});
    platform::RegisterMenuResources(kMenus, std::size(kMenus));
    ControlTestHost host(WS_POPUP | WS_VISIBLE, {0, 26, 240, 200});
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = host.window();
    info.dwFlags = SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON;
    info.nToolBarId = kMenuId;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    SendMessageW(info.hwndMB, TB_ENABLEBUTTON, 100, FALSE);
    RECT r = ScreenRect(info.hwndMB);
    // The halves are searched apart, so grey ink has to come from the disabled left key and white
    // from the live right one.
    RECT left{r.left, r.top, (r.left + r.right) / 2, r.bottom}, right{(r.left + r.right) / 2, r.top, r.right, r.bottom};
    ScreenShot shot;
    EXPECT_EQ(shot.pixel(r.left + 1, r.top + 1), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_TRUE(shot.anyPixel(left, GetSysColor(COLOR_GRAYTEXT)));
    EXPECT_TRUE(shot.anyPixel(right, RGB(255, 255, 255)));
    if (HasFailure()) WriteScreenPng(FailurePicturePath(std::string("menubar-") + screen));
  }
}

class LongSubmenu : public ::testing::TestWithParam<const char*> {};

// A submenu taller than the screen stays on it and scrolls: its strips
// bring every item within reach of the stylus and of the keys.
TEST_P(LongSubmenu, StaysOnTheScreenAndReachesItsLastItems) {
  Session session(SessionOptions{GetParam()});
  ControlTestHost host;
  const int s = GetSystemMetrics(SM_CXSCREEN) / 240, screenHeight = GetSystemMetrics(SM_CYSCREEN);
  HMENU menu = CreatePopupMenu(), sub = CreatePopupMenu();
  // Sixteen rows of 20 plus the border make 322 pixels at single scale, just over a 320-pixel
  // screen, so even the tallest screen here needs the strips.
  for (UINT id = 1; id <= 16; ++id) AppendMenuW(sub, MF_STRING, id, (u"Item " + std::u16string(1, u'A' + id)).c_str());
  AppendMenuW(menu, MF_STRING, 90, u"Find");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Account");
  auto openSubmenu = [&] {
    RECT r = ScreenRect(platform::shell::OpenMenuLevel());
    // The middle of the second row, past the border and one full row.
    Tap(r.left + 10, r.top + 1 + 20 * s + 10 * s);
    HWND level = platform::shell::OpenMenuLevel();
    RECT l = ScreenRect(level);
    EXPECT_GE(l.top, 0);
    EXPECT_LE(l.bottom, screenHeight);
    return l;
  };
  OnNextModal([&](HWND) {
    RECT l = openSubmenu();
    // More taps than needed, as scrolling stops at the end. A 240-pixel screen leaves a band of
    // 214 for 320 pixels of rows, so the 106 left over take six taps of 20.
    for (int i = 0; i < 16; ++i) Tap(l.left + 10, l.bottom - 3 * s);  // the lower strip
    // Up past the border and the strip, then one and a half rows, which is the middle of item 15.
    Tap(l.left + 10, l.bottom - 1 - 12 * s - 30 * s);  // the last but one item
  });
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, host.window(), nullptr), 15u);
  OnNextModal([&](HWND) {
    openSubmenu();
    PressKey(VK_UP);  // from no choice to the last item, scrolled into view
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, host.window(), nullptr), 16u);
  if (HasFailure()) WriteScreenPng(FailurePicturePath(std::string("long-submenu-") + GetParam()));
  DestroyMenu(menu);
}

INSTANTIATE_TEST_SUITE_P(Screens, LongSubmenu, ::testing::Values("240x320@96", "480x640@192", "240x240@96", "480x480@192"));

}  // namespace
