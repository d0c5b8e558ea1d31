/*
 * Runs list boxes inside a host window and checks their answers to messages, their notifications
 * and their highlight colour. MakeList supplies five items in rows of 16 pixels and empties the
 * notification record, so tests count only what they cause themselves. The one-row tests build
 * their own session at two densities and move the focus between two lists by tapping.
 */
#include <gtest/gtest.h>

#include "controls/ControlTestHost.h"

using namespace platform::headless;
using namespace platform::controls::test;

namespace {

class ListBoxTest : public ::testing::Test {
 protected:
  HWND MakeList(DWORD style) {
    HWND list = host.add(u"LISTBOX", u"", WS_VISIBLE | WS_BORDER | style, {10, 10, 130, 60}, 6);
    for (const char16_t* text : {u"Bank", u"Cash", u"Card", u"Loan", u"Other"})
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // A fixed height lets the tests work out row positions. The window is 50 high, so inside a
    // one-pixel border there is room for three rows.
    SendMessageW(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(16, 0));
    host.take();
    return list;
  }
  Session session;
  ControlTestHost host;
};

TEST_F(ListBoxTest, ItemsTextsAndDataWithoutNotificationForProgramChanges) {
  HWND list = MakeList(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
  EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"First")), 0);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 6);
  SendMessageW(list, LB_SETITEMDATA, 2, 42);
  EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 2, 0), 42);
  // "First" now stands at 0, so index 1 is "Bank" with four characters and index 5 is "Other".
  EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, 1, 0), 4);
  WCHAR text[16];
  SendMessageW(list, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"Other");
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 3, 0), 3);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 3);
  SendMessageW(list, LB_DELETESTRING, 0, 0);
  // Removing item 0 moves the selected item from 3 to 2; the selection follows the item, not the
  // index.
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(host.take().empty());
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, TapsAndArrowsSelectAndNotify) {
  HWND list = MakeList(LBS_NOTIFY);
  RECT r = ScreenRect(list);
  // One pixel of border, one row of 16 and half a row more reach the middle of the second item.
  Tap(r.left + 10, r.top + 1 + 16 + 8);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 4);
  // Index 4 does not fit in three rows from the top, so the list must have scrolled.
  EXPECT_GT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
  auto notes = host.take();
  // The tap selects 1 and three Down keys select 2, 3 and 4. The fourth Down stays on the last
  // item and must add no note.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), Command(6, LBN_SELCHANGE)), 4);
}

TEST_F(ListBoxTest, NoSelListsSelectNothing) {
  HWND list = MakeList(LBS_NOTIFY | LBS_NOSEL);
  RECT r = ScreenRect(list);
  Tap(r.left + 10, r.top + 8);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 1, 0), LB_ERR);
}

TEST_F(ListBoxTest, SelectedRowIsHighlighted) {
  HWND list = MakeList(0);
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  RECT r = ScreenRect(list);
  ScreenShot shot;
  // Close to the right edge, clear of the short texts, so the pixel shows the row's background.
  EXPECT_EQ(shot.pixel(r.right - 3, r.top + 1 + 16 + 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(shot.pixel(r.right - 3, r.top + 3), RGB(255, 255, 255));
}

class OneRowListBoxes : public ::testing::TestWithParam<int> {};

// One-row list boxes are fields: only the one with the focus shows its
// choice in the highlight colour.
TEST_P(OneRowListBoxes, OnlyTheFocusedFieldIsLit) {
  const int s = GetParam();
  Session session(SessionOptions{s == 2 ? "480x640@192" : "240x320@96"});
  ControlTestHost host(WS_POPUP | WS_VISIBLE, RECT{0, 26 * s, 240 * s, 320 * s});
  auto field = [&](int top, int id) {
    // The field is 20 units high, which leaves room for a single row at the default height.
    HWND list = host.add(u"LISTBOX", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOTIFY,
                         {10 * s, top * s, 130 * s, (top + 20) * s}, id);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Memo line"));
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    return list;
  };
  HWND memo = field(10, 6), state = field(40, 7);
  auto lit = [](HWND list) {
    RECT r = ScreenRect(list);
    return ScreenShot().anyPixel(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, GetSysColor(COLOR_HIGHLIGHT));
  };
  RECT r = ScreenRect(state);
  Tap(r.left + 5, r.top + 5);
  // Both lists keep item 0 selected throughout; just the focus moves, so the change in highlight
  // comes from that alone.
  EXPECT_FALSE(lit(memo));
  EXPECT_TRUE(lit(state));
  r = ScreenRect(memo);
  Tap(r.left + 5, r.top + 5);
  EXPECT_TRUE(lit(memo));
  EXPECT_FALSE(lit(state));
  if (HasFailure()) WriteScreenPng(FailurePicturePath("one-row-lists-" + std::to_string(96 * s)));
}

INSTANTIATE_TEST_SUITE_P(Dpi, OneRowListBoxes, ::testing::Values(1, 2));

}  // namespace
