/*
 * Drives real button windows through simulated taps, drags and keys, then checks the commands
 * their parent received and the state they report. Each behaviour test adds controls to a host
 * window inside a headless session, acts on them and compares the host's collected commands with
 * the expected list. The picture test instead reads pixels from screenshots, at two screen
 * densities. The session has to exist before the host, so it is declared first wherever both
 * appear.
 */
#include <gtest/gtest.h>

#include "controls/ControlTestHost.h"

using namespace platform::headless;
using namespace platform::controls::test;

namespace {

class ButtonTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the host window lives wholly
  // within the session.
  Session session;
  ControlTestHost host;

  // Taps 4 pixels in from the left at mid height, which falls on the mark of a check box or radio
  // button with its label on the right.
  void TapOn(HWND control) {
    RECT r = ScreenRect(control);
    Tap(r.left + 4, (r.top + r.bottom) / 2);
  }
};

TEST_F(ButtonTest, TapOnPushButtonNotifiesOnceOnRelease) {
  HWND button = host.add(u"BUTTON", u"OK", WS_VISIBLE | BS_PUSHBUTTON, {10, 10, 80, 35}, 7);
  RECT r = ScreenRect(button);
  PointerDown(r.left + 5, r.top + 5);
  // The press alone must send nothing; it only sets the pushed state.
  EXPECT_TRUE(host.take().empty());
  EXPECT_TRUE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  PointerUp(r.left + 5, r.top + 5);
  EXPECT_EQ(host.take(), (std::vector{Command(7, BN_CLICKED)}));
  EXPECT_FALSE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

TEST_F(ButtonTest, ReleasingOutsideTheButtonIsNoClick) {
  // No BS_ style is given, and BS_PUSHBUTTON is zero, so this is a plain push button.
  HWND button = host.add(u"BUTTON", u"OK", WS_VISIBLE, {10, 10, 80, 35}, 7);
  RECT r = ScreenRect(button);
  // Ends 40 pixels beyond the lower right corner, so the release reaches the button only through
  // its capture.
  Drag(r.left + 5, r.top + 5, r.right + 40, r.bottom + 40);
  EXPECT_TRUE(host.take().empty());
}

TEST_F(ButtonTest, CheckBoxTogglesOnTapButNotOnBmSetCheck) {
  HWND box = host.add(u"BUTTON", u"Cleared", WS_VISIBLE | BS_AUTOCHECKBOX, {10, 10, 150, 30}, 8);
  SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  // A check set by the program must not come back to the parent as a click.
  EXPECT_TRUE(host.take().empty());
  TapOn(box);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(host.take(), (std::vector{Command(8, BN_CLICKED)}));
}

TEST_F(ButtonTest, RadioClickUnchecksOnlyItsOwnGroup) {
  // WS_GROUP starts a group: a and b form the first, and c, with its own WS_GROUP, starts the
  // second.
  HWND a = host.add(u"BUTTON", u"A", WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, {10, 10, 100, 30}, 1);
  HWND b = host.add(u"BUTTON", u"B", WS_VISIBLE | BS_AUTORADIOBUTTON, {10, 40, 100, 60}, 2);
  HWND c = host.add(u"BUTTON", u"C", WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, {10, 70, 100, 90}, 3);
  SendMessageW(a, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(c, BM_SETCHECK, BST_CHECKED, 0);
  // Only a loses its check, and only b reports, since clearing a sibling sends no command.
  TapOn(b);
  EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(host.take(), (std::vector{Command(2, BN_CLICKED)}));
}

TEST_F(ButtonTest, ActionKeyAndSpaceActivateTheFocusedButton) {
  HWND box = host.add(u"BUTTON", u"Box", WS_VISIBLE | BS_AUTOCHECKBOX, {10, 10, 100, 30}, 4);
  SetFocus(box);
  PressKey(VK_SPACE);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Enter toggles the box just as Space does, so the second key takes the check off again.
  PressKey(VK_RETURN);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(host.take(), (std::vector{Command(4, BN_CLICKED), Command(4, BN_CLICKED)}));
  SendMessageW(box, BM_CLICK, 0, 0);
  // One command, not three: the take above has already removed the first two.
  EXPECT_EQ(host.take(), (std::vector{Command(4, BN_CLICKED)}));
}

TEST_F(ButtonTest, DisabledButtonIgnoresTaps) {
  HWND button = host.add(u"BUTTON", u"No", WS_VISIBLE | WS_DISABLED, {10, 10, 80, 35}, 7);
  TapOn(button);
  EXPECT_TRUE(host.take().empty());
}

// The parameter is the scale: 1 for 96 dots per inch, 2 for 192.
class ButtonPicture : public ::testing::TestWithParam<int> {};

TEST_P(ButtonPicture, PlainLookInItsStates) {
  int s = GetParam();
  Session session(SessionOptions{s == 2 ? "480x640@192" : "240x320@96"});
  ControlTestHost host;
  HWND push = host.add(u"BUTTON", u"Go", WS_VISIBLE, {4, 4, 4 + 60 * s, 4 + 24 * s}, 1);
  HWND box = host.add(u"BUTTON", u"Tick", WS_VISIBLE | BS_AUTOCHECKBOX, {4, 40 * s, 4 + 100 * s, 60 * s}, 2);
  HWND left = host.add(u"BUTTON", u"Tick", WS_VISIBLE | BS_AUTOCHECKBOX | BS_LEFTTEXT,
                       {4, 70 * s, 4 + 100 * s, 90 * s}, 3);
  // Only box is checked; left stays empty for comparison.
  SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
  RECT p = ScreenRect(push), b = ScreenRect(box), l = ScreenRect(left);
  // The picture is taken before the press below, so normal keeps the resting look.
  ScreenShot normal;
  EXPECT_EQ(normal.pixel(p.left, p.top + 5), RGB(0, 0, 0));
  EXPECT_EQ(normal.pixel(p.left + 3, p.top + 3), GetSysColor(COLOR_BTNFACE));
  // The box of a check box: its outline on the left, or on the right with BS_LEFTTEXT.
  int size = 13 * s, mid = (b.top + b.bottom) / 2;
  EXPECT_EQ(normal.pixel(b.left, mid), RGB(0, 0, 0));
  EXPECT_EQ(normal.pixel(l.right - 1, (l.top + l.bottom) / 2), RGB(0, 0, 0));
  // At scale 1 the half size is 6, so the area spans mid - 5 to mid + 5 and leaves out the
  // outline; what ink remains is the check mark.
  EXPECT_GT(normal.inkIn(RECT{b.left + 1, mid - size / 2 + 1, b.left + size - 1, mid + size / 2 - 1}), 2 * s);
  EXPECT_EQ(normal.inkIn(RECT{l.right - size + 1, (l.top + l.bottom) / 2 - size / 2 + 1, l.right - 1,
                              (l.top + l.bottom) / 2 + size / 2 - 1}),
            0);

  PointerDown(p.left + 5, p.top + 5);
  // Needs a new screenshot, taken while the pointer is still down.
  EXPECT_EQ(ScreenShot().pixel(p.left + 2, p.top + 2), GetSysColor(COLOR_HIGHLIGHT));
  // Released outside, so the button returns to rest before it is disabled.
  PointerUp(p.right + 50, p.bottom + 50);
  EnableWindow(push, FALSE);
  ScreenShot disabled;
  EXPECT_TRUE(disabled.anyPixel(p, GetSysColor(COLOR_GRAYTEXT)));
  if (HasFailure()) WriteScreenPng(FailurePicturePath("button-" + std::to_string(96 * s)));
}

INSTANTIATE_TEST_SUITE_P(Dpi, ButtonPicture, ::testing::Values(1, 2));

}  // namespace
