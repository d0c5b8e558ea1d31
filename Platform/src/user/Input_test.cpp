/*
 * Drives stylus and key input through the headless driver and checks which messages reach
 * recording windows, in what order and with what coordinates. The fixture gives each of its tests
 * a top window with one child and a recorder emptied of the creation messages. A test then acts,
 * and reads the records through Of or take, which empty the recorder again, so each check sees
 * only what came since the last one. The closing test runs a second process instead, because its
 * outcome may be a SIGTERM to the whole process.
 */
#include <gtest/gtest.h>

#include <spawn.h>

#include <string>

#include "platform/headless_driver.h"
#include "platform/testing_programs.h"
#include "platform/win32.h"
#include "user/Input.h"
#include "user/RecordingWindow.h"

extern char** environ;

using platform::user::test::Record;
using platform::user::test::Recorder;
using platform::user::test::RegisterRecordingClass;

namespace {

// The top window's client area starts at (0,26) on the screen and the child sits at (20,30) in it,
// so the child covers (20,56) to (120,106). The coordinates in the tests follow from this.
class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    RegisterRecordingClass();
    top_ = CreateWindowExW(0, u"Recording", u"Top", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    child_ = CreateWindowExW(0, u"Recording", u"", WS_CHILD | WS_VISIBLE, 20, 30, 100, 50, top_,
                             reinterpret_cast<HMENU>(7), nullptr, nullptr);
    // Creation and activation post and send messages of their own; they are pumped through and
    // thrown away so that counts in the tests start from zero.
    platform::headless::PumpUntilIdle();
    Recorder::Instance().take();
  }
  // Empties the whole recorder, also of records that do not match. Ask for all messages of
  // interest in one call: a second call for another window would find nothing. The order of
  // arrival is kept.
  std::vector<Record> Of(HWND w, std::initializer_list<UINT> messages) {
    std::vector<Record> out;
    for (auto& r : Recorder::Instance().take())
      if (r.window == w)
        for (UINT m : messages)
          if (r.message == m) out.push_back(r);
    return out;
  }
  // A member, so the session is up before the constructor body registers the class and creates
  // windows.
  platform::headless::Session session_;
  HWND top_ = nullptr;
  HWND child_ = nullptr;
};

// The tap at screen (25,61) less the child's corner (20,56) gives client (5,5).
TEST_F(InputTest, TapGoesToTheWindowUnderTheStylusInClientCoordinates) {
  platform::headless::Tap(25, 26 + 35);
  auto taps = Of(child_, {WM_LBUTTONDOWN, WM_LBUTTONUP});
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(GET_X_LPARAM(taps[0].lParam), 5);
  EXPECT_EQ(GET_Y_LPARAM(taps[0].lParam), 5);
  EXPECT_EQ(taps[1].message, static_cast<UINT>(WM_LBUTTONUP));
}

TEST_F(InputTest, CaptureKeepsTheStylusDuringADrag) {
  SetCapture(child_);
  // Starts inside the child and ends outside it, where the top window would get the events if
  // there were no capture.
  platform::headless::Drag(25, 60, 200, 300, 2);
  auto messages = Of(child_, {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP});
  // One press, two moves for the two steps, one lift.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[3].message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(GET_X_LPARAM(messages[3].lParam), 200 - 20);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, TappingAnInactiveWindowActivatesItByClick) {
  HWND other = CreateWindowExW(0, u"Recording", u"Other", WS_VISIBLE, 0, 200, 240, 120, nullptr,
                               nullptr, nullptr, nullptr);
  // Makes room: the top window now ends at y 126 and the other starts at 200, so the tap at y 250
  // can only hit the other.
  MoveWindow(top_, 0, 26, 240, 100, TRUE);
  platform::headless::PumpUntilIdle();
  // The other window must be inactive before the tap, or there would be no activation to see.
  SetActiveWindow(top_);
  Recorder::Instance().take();
  platform::headless::Tap(10, 250);
  auto activations = Of(other, {WM_ACTIVATE, WM_LBUTTONDOWN});
  // Exactly one activation and one press, in that order.
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[0].message, static_cast<UINT>(WM_ACTIVATE));
  EXPECT_EQ(LOWORD(activations[0].wParam), WA_CLICKACTIVE);
  EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(InputTest, KeysGoToTheFocusAndTranslateToCharacters) {
  SetFocus(child_);
  Recorder::Instance().take();
  platform::headless::TypeText(u"aB.");
  std::u16string typed;
  for (auto& r : Of(child_, {WM_CHAR})) typed += static_cast<char16_t>(r.wParam);
  EXPECT_EQ(typed, u"aB.");
  // KeyOfCharacter has no key for '$', yet it must arrive as a single WM_CHAR.
  platform::headless::TypeText(u"$");
  auto chars = Of(child_, {WM_CHAR});
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>(u'$'));
}

// Only the held bit 0x8000 is tested: the low bit flips at the press and outlasts the release.
TEST_F(InputTest, ShiftStateIsKept) {
  platform::headless::KeyDown(VK_SHIFT);
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
  platform::headless::KeyUp(VK_SHIFT);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

TEST_F(InputTest, KeysArrivingTogetherAreTranslatedWithTheShiftStateOfTheirTime) {
  SetFocus(top_);
  platform::headless::PumpUntilIdle();
  // As a fast typist or a remote control delivers them: all before one pump,
  // characters without a key among the keys.
  for (const std::u16string text : {u"HiABCDEFGHIJKLMNOPQRSTUVWXY", u"Caf\u00e9 e\u20ac.Xy"}) {
    Recorder::Instance().take();
    for (char16_t c : text) {
      UINT key = 0;
      bool shift = false;
      // A character without a key goes in as a character event and must keep its place between the
      // keys around it.
      if (!platform::user::KeyOfCharacter(c, key, shift)) {
        platform::user::InjectChar(c);
        continue;
      }
      if (shift) platform::user::InjectKeyDown(VK_SHIFT);
      platform::user::InjectKeyDown(key);
      platform::user::InjectKeyUp(key);
      if (shift) platform::user::InjectKeyUp(VK_SHIFT);
    }
    // By now the release of Shift is queued behind each capital. The text comes out right only if
    // each key is translated before the next events change the key state; otherwise "Hi" would
    // come out as "hi".
    platform::headless::PumpUntilIdle();
    std::u16string typed;
    for (auto& r : Of(top_, {WM_CHAR})) typed += static_cast<char16_t>(r.wParam);
    EXPECT_EQ(platform::Utf16ToUtf8(typed), platform::Utf16ToUtf8(text));
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  }
}

TEST_F(InputTest, SoftKeysArriveAsF1AndF2) {
  SetFocus(top_);
  Recorder::Instance().take();
  platform::headless::PressSoftKey(0);
  platform::headless::PressSoftKey(1);
  auto keys = Of(top_, {WM_KEYDOWN});
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>(VK_F1));
  EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>(VK_F2));
}

TEST_F(InputTest, BackKeyIsAHotKeyWithTheKeyUpModifierOnRelease) {
  ASSERT_TRUE(RegisterHotKey(top_, VK_TBACK, MOD_KEYUP, VK_TBACK));
  platform::headless::PressBack();
  auto hotKeys = Of(top_, {WM_HOTKEY, WM_KEYDOWN, WM_KEYUP});
  // One message in all: the press is swallowed because the registration asks for the release only,
  // and no WM_KEYDOWN or WM_KEYUP follows.
  ASSERT_EQ(hotKeys.size(), 1u);
  EXPECT_EQ(hotKeys[0].message, static_cast<UINT>(WM_HOTKEY));
  EXPECT_EQ(hotKeys[0].wParam, static_cast<WPARAM>(VK_TBACK));
  EXPECT_EQ(LOWORD(hotKeys[0].lParam), MOD_KEYUP);
  EXPECT_EQ(HIWORD(hotKeys[0].lParam), VK_ESCAPE);
}

// The back key goes to the focus and, unless a control keeps it, on to the
// window the control belongs to.
TEST_F(InputTest, BackKeyFromAFocusedChildReachesItsWindow) {
  HWND grandChild = CreateWindowExW(0, u"Recording", u"", WS_CHILD | WS_VISIBLE, 5, 5, 40, 20, child_,
                                    reinterpret_cast<HMENU>(8), nullptr, nullptr);
  SetFocus(grandChild);
  platform::headless::PumpUntilIdle();
  Recorder::Instance().take();
  platform::headless::PressBack();
  // Taken once for the three windows, as Of would empty the recorder at the first.
  std::vector<Record> records = Recorder::Instance().take();
  for (HWND window : {grandChild, child_, top_}) {
    int releases = 0;
    for (const Record& r : records)
      if (r.window == window && r.message == WM_HOTKEY && HIWORD(r.lParam) == VK_ESCAPE &&
          (LOWORD(r.lParam) & MOD_KEYUP))
        ++releases;
    // Exactly one release each: none means the key stopped on its way up, two that it was passed
    // on twice.
    EXPECT_EQ(releases, 1) << "window " << (window == top_ ? "top" : window == child_ ? "child" : "grandchild");
  }
}

// A label without SS_NOTIFY tells nobody of a tap: the pen goes through to
// the window under it, as on the handheld; a notifying one keeps it.
TEST_F(InputTest, PlainLabelsLetTheStylusThroughToTheirWindow) {
  // Registers the recording class under the label's class name, so that taps on labels are
  // recorded.
  RegisterRecordingClass(u"STATIC");
  HWND plain = CreateWindowExW(0, u"STATIC", u"Total", WS_CHILD | WS_VISIBLE, 20, 100, 100, 20, top_,
                               reinterpret_cast<HMENU>(9), nullptr, nullptr);
  HWND notifying = CreateWindowExW(0, u"STATIC", u"Tap", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 20,
                                   140, 100, 20, top_, reinterpret_cast<HMENU>(10), nullptr, nullptr);
  ASSERT_TRUE(plain && notifying);
  platform::headless::PumpUntilIdle();
  Recorder::Instance().take();
  RECT top{};
  GetWindowRect(top_, &top);
  // Ten pixels inside the plain label, which starts at (20,100) in the top window; the later tap
  // at (30,150) is likewise inside the notifying one.
  POINT onPlain{top.left + 30, top.top + 110};
  platform::headless::Tap(onPlain.x, onPlain.y);
  // The top window must get the point in its own client coordinates, not the label's.
  ScreenToClient(top_, &onPlain);
  auto pen = Of(top_, {WM_LBUTTONDOWN, WM_LBUTTONUP});
  ASSERT_EQ(pen.size(), 2u);
  EXPECT_EQ(GET_X_LPARAM(pen[0].lParam), onPlain.x);
  EXPECT_EQ(GET_Y_LPARAM(pen[0].lParam), onPlain.y);
  platform::headless::Tap(top.left + 30, top.top + 150);
  EXPECT_EQ(Of(notifying, {WM_LBUTTONDOWN, WM_LBUTTONUP}).size(), 2u);
}

TEST_F(InputTest, ScrollBarTapsSendScrollMessages) {
  HWND list = CreateWindowExW(0, u"Recording", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 100, 100,
                              130, top_, nullptr, nullptr, nullptr);
  // Range 0 to 99 with a page of 10: the last position is 99 - 10 + 1 = 90, which the drag and the
  // clamping below both reach.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  SetScrollInfo(list, SB_VERT, &info, TRUE);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);
  platform::headless::PumpUntilIdle();
  Recorder::Instance().take();
  RECT bar;
  GetWindowRect(list, &bar);
  int x = bar.right - 5;
  platform::headless::Tap(x, bar.bottom - 3);  // the down arrow
  platform::headless::Tap(x, bar.top + 3);     // the up arrow
  auto scrolls = Of(list, {WM_VSCROLL});
  // Two for each tap: the step and its SB_ENDSCROLL.
  ASSERT_EQ(scrolls.size(), 4u);
  EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_LINEDOWN);
  EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_ENDSCROLL);
  EXPECT_EQ(LOWORD(scrolls[2].wParam), SB_LINEUP);

  // Dragging the thumb to the bottom tracks and then sets the last position.
  platform::headless::Drag(x, bar.top + 13 + 2, x, bar.bottom - 14, 3);
  auto drag = Of(list, {WM_VSCROLL});
  // The number of SB_THUMBTRACK messages depends on how often the position changed, so only the
  // least is fixed: one track, the final position and the end.
  ASSERT_GE(drag.size(), 3u);
  EXPECT_EQ(LOWORD(drag.front().wParam), SB_THUMBTRACK);
  EXPECT_EQ(LOWORD(drag[drag.size() - 2].wParam), SB_THUMBPOSITION);
  EXPECT_EQ(HIWORD(drag[drag.size() - 2].wParam), 90);
  EXPECT_EQ(LOWORD(drag.back().wParam), SB_ENDSCROLL);

  // A position past the end is cut to the last one, 500 to 90.
  info.fMask = SIF_POS;
  info.nPos = 500;
  SetScrollInfo(list, SB_VERT, &info, TRUE);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 90);
}

TEST_F(InputTest, ScrollBarWithoutRangeHidesUnlessAskedToStay) {
  HWND list = CreateWindowExW(0, u"Recording", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 100, 100,
                              130, top_, nullptr, nullptr, nullptr);
  // Six positions, 0 to 5, fit into a page of 10, so there is nothing to scroll and the bar's
  // style bit is taken away.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 5, 10, 0, 0};
  SetScrollInfo(list, SB_VERT, &info, TRUE);
  EXPECT_FALSE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
  // With this flag the bar stays although it has nothing to scroll, and the style bit comes back.
  info.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(list, SB_VERT, &info, TRUE);
  EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(InputTest, DriverFindsWindowsAndDumpsTheTree) {
  EXPECT_EQ(platform::headless::FindWindowById(top_, 7), child_);
  EXPECT_EQ(platform::headless::FindWindowByText(u"Top"), top_);
  // The class name is matched without regard to case, and the search below the top window finds
  // the child rather than the top window itself.
  EXPECT_EQ(platform::headless::FindWindowByClass(u"recording", top_), child_);
  std::string tree = platform::headless::DumpWindowTree();
  EXPECT_NE(tree.find("Recording \"Top\" id=0 (0,26,240,320)"), std::string::npos) << tree;
  // Two spaces of indent mark the child; the rectangle is left, top, right, bottom on the screen.
  EXPECT_NE(tree.find("  Recording \"\" id=7 (20,56,120,106)"), std::string::npos) << tree;
}

// Closing the screen's window closes the front window; with none left (a
// program in its exit, its views gone) or a message box in front, which
// would only answer it as Cancel, the process is asked to end by
// SIGTERM, which a program takes as its saving exit, and does not end at
// once without saving.
TEST(InputClose, GoesToTheFrontWindowElseAsksTheProcessToEnd) {
  platform::headless::Session session;  // only for its device root
  const std::string program = platform::test::BuiltProgram("user_Input_child");
  struct Case {
    const char* mode;
    int code;  // 10, +1 the front window had WM_CLOSE, +2 the process had SIGTERM
  } const cases[] = {{"front", 11}, {"none", 12}, {"box", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::string root = session.deviceRoot();
    std::string mode = c.mode;
    char* args[] = {const_cast<char*>(program.c_str()), root.data(), mode.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(0, posix_spawn(&child, program.c_str(), nullptr, nullptr, args, environ)) << "build " << program;
    EXPECT_EQ(c.code, platform::test::WaitForExit(child));
  }
}

}  // namespace
