/*
 * Drives the up-down control with taps, a held pointer and keys, and checks both what it changes
 * and what it tells its parent. Each test has its own headless session and a host window that
 * records notices and other messages. The fixture makes a list box of three rows with row 0
 * selected; makeSpinner then attaches a control to it and empties the records, so that a test sees
 * only what its own input causes. The last test does without the buddy and steps a plain number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "commctrl/CommctrlTestHost.h"
#include "platform/controls.h"
#include "platform/headless_driver.h"

using platform::commctrl::test::TapAt;
using platform::commctrl::test::TestHost;
namespace driver = platform::headless;

namespace {

// What the spinner needs of a list box, for builds where the standard
// list box is not registered: a count, a selection and a top row.
struct FakeListBox {
  int count = 0;
  int selection = -1;
  int top = 0;
  std::vector<WPARAM> keys;
};
FakeListBox gFake;

// Keeps its state in the one gFake, so it serves a single list box at a time. Adding returns the
// new row's index, the count before the increment; the text is dropped.
LRESULT CALLBACK FakeListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_ADDSTRING: return gFake.count++;
    case LB_GETCOUNT: return gFake.count;
    case LB_GETCURSEL: return gFake.selection;
    case LB_SETCURSEL:
      // A row past the end is refused and the selection kept. As the comparison is signed, -1
      // passes and clears the selection.
      if (static_cast<int>(wParam) >= gFake.count) return LB_ERR;
      gFake.selection = static_cast<int>(wParam);
      return gFake.selection;
    case LB_SETTOPINDEX: gFake.top = static_cast<int>(wParam); return LB_OKAY;
    case LB_GETTOPINDEX: return gFake.top;
    case WM_KEYDOWN: gFake.keys.push_back(wParam); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The standard list box when the build has it, else the stand-in.
void EnsureListBoxClass() {
  WNDCLASSW existing{};
  // Window class names ignore case, so this also finds a class registered as "ListBox".
  if (GetClassInfoW(nullptr, u"LISTBOX", &existing)) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = FakeListBoxProc;
  wc.lpszClassName = u"ListBox";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&wc);
}

WNDPROC gPreviousSpinListProc = nullptr;
std::vector<WPARAM> gSpinListKeys;
// A subclass as the program's spin lists have: it sees each key first.
LRESULT CALLBACK SpinListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) gSpinListKeys.push_back(wParam);
  return CallWindowProcW(gPreviousSpinListProc, window, message, wParam, lParam);
}

// UDS_SETBUDDYINT has no effect on a list box, whose selection is moved instead of its text.
// UDS_HORZ makes left and right the stepping keys.
constexpr DWORD kSpinStyle = UDS_WRAP | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_HORZ | UDS_EXPANDABLE;

class UpDownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These globals outlive a test, so each one starts by emptying them.
    gFake = FakeListBox{};
    gSpinListKeys.clear();
    EnsureListBoxClass();
    listBox = host.createChild(u"LISTBOX", WS_BORDER | WS_TABSTOP | LBS_NOTIFY, RECT{10, 10, 130, 30}, 5);
    for (const char16_t* item : {u"Daily", u"Weekly", u"Monthly"})
      SendMessageW(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageW(listBox, LB_SETCURSEL, 0, 0);
  }
  HWND makeSpinner(DWORD style) {
    // The empty rectangle will do for styles that align: the control takes its place from the
    // buddy.
    spinner = host.createChild(UPDOWN_CLASSW, style, RECT{0, 0, 0, 0}, 6);
    SendMessageW(spinner, UDM_SETBUDDY, reinterpret_cast<WPARAM>(listBox), 0);
    // The queue is emptied before the records are, or messages from the set-up could turn up among
    // those of the test.
    driver::PumpUntilIdle();
    host.clear();
    host.otherMessages.clear();
    host.otherWParams.clear();
    host.otherParams.clear();
    return spinner;
  }
  int selection() { return static_cast<int>(SendMessageW(listBox, LB_GETCURSEL, 0, 0)); }
  // Aims at the middle of each half, for a horizontal control only: at a width of 26, x is 19 for
  // right and 6 for left.
  void tapArrow(bool right) {
    RECT r;
    GetClientRect(spinner, &r);
    TapAt(spinner, right ? r.right * 3 / 4 : r.right / 4, r.bottom / 2);
  }

  // A virtual clock: a held arrow repeats only when the test says so.
  driver::Session session{driver::SessionOptions{"240x320@96", true, true}};
  TestHost host;
  HWND listBox = nullptr;
  HWND spinner = nullptr;
};

TEST_F(UpDownTest, SitsBesideItsListBoxBuddy) {
  makeSpinner(kSpinStyle);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spinner, UDM_GETBUDDY, 0, 0)), listBox);
  RECT box, arrows;
  GetWindowRect(listBox, &box);
  GetWindowRect(spinner, &arrows);
  // Together the two fill the 10 to 130 that the list box had alone.
  EXPECT_EQ(arrows.right, 130);
  EXPECT_EQ(box.right, arrows.left);
  EXPECT_EQ(arrows.top, box.top);
  EXPECT_EQ(arrows.bottom, box.bottom);
}

TEST_F(UpDownTest, ArrowsSpinTheSelectionAndWrap) {
  makeSpinner(kSpinStyle);
  struct Tap {
    bool right;
    int selection;
  };
  // From row 0: right to 1 and 2, right again wraps to 0, left wraps back to 2, then 1.
  for (Tap t : std::vector<Tap>{{true, 1}, {true, 2}, {true, 0}, {false, 2}, {false, 1}}) {
    int before = selection();
    host.clear();
    host.otherMessages.clear();
    host.otherWParams.clear();
    tapArrow(t.right);
    EXPECT_EQ(selection(), t.selection);
    EXPECT_EQ(SendMessageW(listBox, LB_GETTOPINDEX, 0, 0), t.selection);  // shows that one item
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].code, UDN_DELTAPOS);
    // The notice holds the row before the step and the direction, as it is sent before anything
    // changes.
    EXPECT_EQ(host.notices[0].item, before);
    EXPECT_EQ(host.notices[0].subItem, t.right ? 1 : -1);
    ASSERT_EQ(host.otherMessages, std::vector<UINT>{WM_HSCROLL});
    EXPECT_EQ(LOWORD(host.otherWParams[0]), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(host.otherWParams[0]), t.selection);
    EXPECT_EQ(host.otherParams[0], reinterpret_cast<LPARAM>(spinner));
  }
  EXPECT_EQ(LOWORD(SendMessageW(spinner, UDM_GETPOS, 0, 0)), 1);
}

TEST_F(UpDownTest, AHeldArrowRepeats) {
  makeSpinner(kSpinStyle);
  RECT r;
  GetClientRect(spinner, &r);
  POINT p = platform::commctrl::test::OnScreen(spinner, POINT{r.right * 3 / 4, r.bottom / 2});
  driver::PointerDown(p.x, p.y);
  // The press itself makes the first step, with no time passed.
  EXPECT_EQ(selection(), 1);
  // 450 ms is past the first wait of 400 but short of a further 100, so exactly one repeat is due.
  driver::AdvanceClock(450);
  EXPECT_EQ(selection(), 2);
  driver::AdvanceClock(100);
  EXPECT_EQ(selection(), 0);
  driver::PointerUp(p.x, p.y);
  // Time for several repeats, had the release not stopped the timer.
  driver::AdvanceClock(500);
  EXPECT_EQ(selection(), 0);
}

TEST_F(UpDownTest, WithoutWrapItStopsAndTheParentMayRefuse) {
  makeSpinner(kSpinStyle & ~UDS_WRAP);
  // Row 0 has nothing to its left, and the control finds that out before it would ask the parent.
  tapArrow(false);
  EXPECT_EQ(selection(), 0);
  EXPECT_TRUE(host.notices.empty());
  // A nonzero answer to UDN_DELTAPOS refuses the step, so neither the selection nor a scroll
  // message follows.
  host.onNotify = [](NMHDR& h) -> LRESULT { return h.code == UDN_DELTAPOS; };
  tapArrow(true);
  EXPECT_EQ(selection(), 0);
  EXPECT_TRUE(host.otherMessages.empty());
}

TEST_F(UpDownTest, ArrowKeysOfTheBuddySpinAfterTheProgramsSubclass) {
  makeSpinner(kSpinStyle);
  // The control has already hooked the list box, so this procedure sits on top and its previous
  // one is the control's hook. It sees each key even though the hook then keeps the arrows.
  gPreviousSpinListProc = reinterpret_cast<WNDPROC>(
      SetWindowLongW(listBox, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SpinListProc)));
  SetFocus(listBox);
  driver::PressKey(VK_RIGHT);
  EXPECT_EQ(selection(), 1);
  driver::PressKey(VK_LEFT);
  driver::PressKey(VK_LEFT);
  // Right went from 0 to 1; the two lefts went to 0 and wrapped to 2.
  EXPECT_EQ(selection(), 2);
  EXPECT_EQ(gSpinListKeys, (std::vector<WPARAM>{VK_RIGHT, VK_LEFT, VK_LEFT}));
  // Up and down are the list box's own.
  driver::PressKey(VK_DOWN);
  // Row 2 is the last, so a list box that handles the key itself stays there too.
  EXPECT_EQ(selection(), 2);
  EXPECT_EQ(gSpinListKeys.back(), static_cast<WPARAM>(VK_DOWN));
}

TEST_F(UpDownTest, PositionWithinARangeWithoutABuddy) {
  // With no style bits the arrows are stacked, nothing wraps and the given rectangle stands.
  spinner = host.createChild(UPDOWN_CLASSW, 0, RECT{150, 10, 165, 40}, 7);
  SendMessageW(spinner, UDM_SETRANGE32, 0, 10);
  SendMessageW(spinner, UDM_SETPOS32, 0, 12);
  EXPECT_EQ(SendMessageW(spinner, UDM_GETPOS32, 0, 0), 10);
  SendMessageW(spinner, UDM_SETPOS32, 0, 5);
  RECT r;
  GetClientRect(spinner, &r);
  TapAt(spinner, r.right / 2, 2);  // the upper arrow raises it
  EXPECT_EQ(SendMessageW(spinner, UDM_GETPOS32, 0, 0), 6);
  // Near the bottom edge is the lower arrow: two taps take 6 to 4.
  TapAt(spinner, r.right / 2, r.bottom - 2);
  TapAt(spinner, r.right / 2, r.bottom - 2);
  EXPECT_EQ(SendMessageW(spinner, UDM_GETPOS32, 0, 0), 4);
  EXPECT_EQ(host.otherMessages.back(), static_cast<UINT>(WM_VSCROLL));
  // The low word is the upper end and the high word the lower, so this sets 3 to 20, and the
  // answer is packed the same way.
  SendMessageW(spinner, UDM_SETRANGE, 0, MAKELPARAM(20, 3));
  EXPECT_EQ(SendMessageW(spinner, UDM_GETRANGE, 0, 0), MAKELONG(20, 3));
}

}  // namespace
