/*
 * Checks the Win32 window calls inside a headless session, from class registration and creation
 * through geometry, text, lookups, focus and activation to destruction. Windows of the recording
 * class report their messages to one shared Recorder, and the tests read the sequence back from
 * it. Where message order matters, a test first builds its windows, calls take() to drop the setup
 * messages, performs one action and takes again. Expected coordinates rest on a work area that
 * starts at y = 26 and ends at 240 by 320.
 */
#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "platform/win32.h"
#include "user/RecordingWindow.h"

using platform::user::test::Recorder;
using platform::user::test::RegisterRecordingClass;

namespace {

class WindowsTest : public ::testing::Test {
 protected:
  // session_ is a member, so it is already constructed when this body runs and the class
  // registration happens inside a live session. The Recorder outlives a single fixture, so take()
  // discards what an earlier test left there.
  WindowsTest() {
    RegisterRecordingClass();
    Recorder::Instance().take();
  }
  HWND TopLevel(DWORD style = WS_VISIBLE, const WCHAR* title = u"Top") {
    return CreateWindowExW(0, u"Recording", title, style, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  }
  // The rectangle is in the parent's client coordinates with right and bottom exclusive: {5, 6,
  // 50, 60} becomes a 45 by 54 window at (5, 6). For a child window the menu argument carries the
  // control id, hence the widening cast to a handle.
  HWND Child(HWND parent, int id, RECT r, DWORD style = WS_CHILD | WS_VISIBLE) {
    return CreateWindowExW(0, u"Recording", u"", style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                           nullptr, nullptr);
  }
  platform::headless::Session session_;
};

TEST_F(WindowsTest, ClassesAreUniqueByNameWithoutRegardToCase) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"recording";
  EXPECT_EQ(RegisterClassW(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  HWND w = TopLevel(0);
  WCHAR name[32];
  // The count leaves out the terminator, and the name comes back as first registered, not in the
  // lower case tried above.
  EXPECT_EQ(GetClassNameW(w, name, 32), 9);
  EXPECT_EQ(std::u16string(name), u"Recording");
  // A class cannot be removed while one of its windows exists; the same call succeeds once w is
  // destroyed.
  EXPECT_FALSE(UnregisterClassW(u"RECORDING", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClassW(u"RECORDING", nullptr));
  EXPECT_EQ(CreateWindowExW(0, u"Recording", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowsTest, CreationSendsItsMessagesWithTheParameterAndDefaultsToTheWorkArea) {
  // Static because a lambda that captures a local cannot convert to the plain function pointer
  // lpfnWndProc needs.
  static void* seen = nullptr;
  WNDCLASSW wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_CREATE) seen = reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams;
    return platform::user::test::RecordingProc(h, m, wp, lp);
  };
  wc.lpszClassName = u"WithParam";
  RegisterClassW(&wc);
  int marker = 0;
  HWND w = CreateWindowExW(0, u"WithParam", u"T", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, &marker);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(seen, &marker);
  // The list acts both as filter and as expected order, so other messages sent during creation do
  // not affect the result.
  EXPECT_EQ(Recorder::Instance().messages({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                           WM_ACTIVATE, WM_SETFOCUS}),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                               WM_ACTIVATE, WM_SETFOCUS}));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 26);  // below the task bar
  EXPECT_EQ(r.right, 240);
  EXPECT_EQ(r.bottom, 320);
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), w);
}

TEST_F(WindowsTest, DestroySendsDestroyParentFirstAndFinalDestroyChildrenFirst) {
  HWND top = TopLevel();
  HWND child = Child(top, 1, RECT{0, 0, 10, 10});
  Recorder::Instance().take();
  EXPECT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> order;
  for (auto& r : Recorder::Instance().take())
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.window, r.message);
  // WM_DESTROY goes down the tree while the children still exist; WM_NCDESTROY comes back up, so
  // the parent is the last to finish.
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{top, WM_DESTROY}, {child, WM_DESTROY},
                                                      {child, WM_NCDESTROY}, {top, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowsTest, TextCountsAreExact) {
  HWND w = TopLevel(0, u"Hello world");
  EXPECT_EQ(GetWindowTextLengthW(w), 11);
  WCHAR buffer[6];
  // The size includes the terminator, so six units hold five characters.
  EXPECT_EQ(GetWindowTextW(w, buffer, 6), 5);
  EXPECT_EQ(std::u16string(buffer), u"Hello");
  EXPECT_TRUE(SetWindowTextW(w, u""));
  // Empty text still writes a terminator, which replaces the earlier "H".
  EXPECT_EQ(GetWindowTextW(w, buffer, 6), 0);
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(WindowsTest, TreeGeometryAndLookups) {
  HWND top = TopLevel();
  HWND a = Child(top, 10, RECT{5, 6, 50, 60});
  HWND b = Child(top, 11, RECT{0, 0, 1, 1});
  HWND inner = Child(a, 12, RECT{1, 2, 3, 4});
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetDlgItem(top, 11), b);
  EXPECT_EQ(GetDlgItem(top, 12), nullptr);  // only direct children
  EXPECT_EQ(GetDlgCtrlID(inner), 12);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);  // the newest child is in front
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  EXPECT_TRUE(IsChild(top, inner));
  POINT p{0, 0};
  // Each ancestor's origin is added: x is 0 + 5 + 1 = 6, y is 26 + 6 + 2 = 34.
  ClientToScreen(inner, &p);
  EXPECT_EQ(p.x, 5 + 1);
  EXPECT_EQ(p.y, 26 + 6 + 2);
  POINT q{0, 0};
  // Mapping to top instead of the screen leaves out the 26 of the work area, giving (6, 8).
  MapWindowPoints(inner, top, &q, 1);
  EXPECT_EQ(q.x, 6);
  EXPECT_EQ(q.y, 8);
  MoveWindow(a, 20, 30, 10, 10, TRUE);
  RECT r;
  GetClientRect(a, &r);
  EXPECT_EQ(r.right, 10);
  GetWindowRect(a, &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 26 + 30);
}

TEST_F(WindowsTest, WindowLongsHoldPointersAndStyles) {
  HWND w = TopLevel(0);
  int data = 0;
  SetWindowLongW(w, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&data));
  EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongW(w, GWL_USERDATA)), &data);
  // The current style is read and combined so that its other bits survive the write.
  SetWindowLongW(w, GWL_STYLE, GetWindowLongW(w, GWL_STYLE) | WS_BORDER);
  EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_BORDER);
  RECT client, window;
  GetClientRect(w, &client);
  GetWindowRect(w, &window);
  // The border takes one pixel on each side, so a window 240 wide has a client width of 238.
  EXPECT_EQ(client.right, window.right - window.left - 2);
}

TEST_F(WindowsTest, FindWindowByClassAndTitle) {
  HWND a = TopLevel(0, u"First");
  HWND b = TopLevel(0, u"Second");
  EXPECT_EQ(FindWindowW(u"RECORDING", u"Second"), b);
  // A null class name matches windows of any class, leaving the title to decide.
  EXPECT_EQ(FindWindowW(nullptr, u"First"), a);
  EXPECT_EQ(FindWindowW(u"Recording", u"Third"), nullptr);
}

TEST_F(WindowsTest, ForegroundWithTheLowBitBringsOwnedWindows) {
  HWND owner = TopLevel(WS_VISIBLE, u"Owner");
  // Without WS_CHILD the parent argument names an owner, so this stays a top-level window.
  HWND owned = CreateWindowExW(0, u"Recording", u"Owned", WS_VISIBLE, 0, 30, 10, 10, owner, nullptr,
                               nullptr, nullptr);
  HWND other = TopLevel(WS_VISIBLE, u"Other");
  EXPECT_EQ(GetForegroundWindow(), other);
  // The low bit is a flag added to the handle, not part of it; the foreground window is afterwards
  // reported as the plain owner handle.
  EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(owner) | 1)));
  EXPECT_EQ(GetForegroundWindow(), owner);
  // The owned window comes to the very front with its owner directly behind it, both ahead of
  // other.
  EXPECT_EQ(GetWindow(owner, GW_HWNDFIRST), owned);
  EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
}

TEST_F(WindowsTest, FocusMovesWithKillAndSetFocusNamingEachOther) {
  HWND top = TopLevel();
  HWND a = Child(top, 1, RECT{0, 0, 10, 10});
  HWND b = Child(top, 2, RECT{0, 20, 10, 30});
  SetFocus(a);
  Recorder::Instance().take();
  EXPECT_EQ(SetFocus(b), a);
  auto records = Recorder::Instance().take();
  // An assertion that stops the test, since the lines below index both records.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].window, a);
  EXPECT_EQ(records[0].message, static_cast<UINT>(WM_KILLFOCUS));
  // The wParam of each message names the other side: the window gaining focus here, the one losing
  // it in WM_SETFOCUS.
  EXPECT_EQ(reinterpret_cast<HWND>(records[0].wParam), b);
  EXPECT_EQ(records[1].window, b);
  EXPECT_EQ(records[1].message, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(reinterpret_cast<HWND>(records[1].wParam), a);
  EnableWindow(b, FALSE);
  // Disabling the focused window clears the focus rather than passing it to a sibling or the
  // parent.
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SetFocus(b), nullptr);  // a disabled window takes no focus
}

TEST_F(WindowsTest, ActivationSwitchesBetweenTopLevelWindows) {
  HWND first = TopLevel(WS_VISIBLE, u"1");
  HWND second = TopLevel(WS_VISIBLE, u"2");
  Recorder::Instance().take();
  SetActiveWindow(first);
  auto records = Recorder::Instance().take();
  std::vector<std::pair<HWND, WORD>> activations;
  for (auto& r : records)
    if (r.message == WM_ACTIVATE) activations.emplace_back(r.window, LOWORD(r.wParam));
  // The second window, active since its creation, is told first that it loses activation. LOWORD
  // picks out the activation state, as the high word of wParam carries the minimized flag.
  EXPECT_EQ(activations, (std::vector<std::pair<HWND, WORD>>{{second, WA_INACTIVE}, {first, WA_ACTIVE}}));
  DestroyWindow(first);
  EXPECT_EQ(GetActiveWindow(), second);
}

}  // namespace
