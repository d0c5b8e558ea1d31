// A window with a soft-key bar on a second user-interface thread, run the
// way a progress window runs beside a main thread that is blocked in a
// request or a wait.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "controls/ControlTestHost.h"
#include "platform/headless_driver_dialogs.h"
#include "user/Input.h"

using namespace platform::headless;
using namespace platform::controls::test;

namespace {

constexpr UINT kHostMenu = 500;
constexpr UINT kThreadMenu = 501;
constexpr UINT kDone = 100;
constexpr UINT kCancel = 518;
// The two end messages go to the thread's queue and not to a window, so the loop has to pick them
// out itself.
constexpr UINT kEndWindows = WM_APP + 1;
constexpr UINT kQuitLoop = WM_APP + 2;
// The colour of the square in the second window; the drawing test looks for it at the window's
// centre.
constexpr COLORREF kThreadInk = RGB(200, 30, 30);

const platform::MenuResourceItem kHostItems[] = {{0, MF_STRING, kDone, u"Done"}};
const platform::MenuResourceItem kThreadItems[] = {{0, MF_STRING, kCancel, u"Cancel"}};
const platform::MenuResource kMenus[] = {{kHostMenu, kHostItems, std::size(kHostItems)},
                                         {kThreadMenu, kThreadItems, std::size(kThreadItems)}};

// The second thread: its window, its bar and its own message loop, which
// looks at the queue without waiting and sleeps between looks.
class UiThread {
 public:
  // ready_ resets by hand and stays signalled once the window is up. command_ resets itself, so
  // each successful wait uses up one signal; commands_ keeps the true count.
  UiThread() : ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), command_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~UiThread() {
    // Still set when a test returned early from a failed ASSERT; a successful end clears it. The
    // events close last because the thread signals them.
    if (thread_) {
      end();
      CloseHandle(thread_);
    }
    CloseHandle(ready_);
    CloseHandle(command_);
  }

  // Starts the thread and waits, without pumping, until its window is up.
  bool start() {
    // The thread works on this object, which therefore has to outlive it.
    thread_ = CreateThread(nullptr, 0, Run, this, 0, &id_);
    // Gives up after 10 seconds. The thread signals even when its bar could not be created, so
    // success here covers only the thread's start-up and the tests look at bar() themselves.
    return thread_ && WaitForSingleObject(ready_, 10000) == WAIT_OBJECT_0;
  }
  // Posts the two end messages and waits for the thread to end.
  bool end() {
    // The order matters: the windows must be destroyed by their own thread before the second
    // message ends its loop.
    PostThreadMessageW(id_, kEndWindows, 0, 0);
    PostThreadMessageW(id_, kQuitLoop, 0, 0);
    bool ended = WaitForSingleObject(thread_, 10000) == WAIT_OBJECT_0;
    if (ended) {
      CloseHandle(thread_);
      thread_ = nullptr;
    }
    return ended;
  }
  bool waitForCommand() { return WaitForSingleObject(command_, 10000) == WAIT_OBJECT_0; }

  HWND window() const { return window_; }
  HWND bar() const { return bar_; }
  DWORD id() const { return id_; }
  int commands() const { return commands_; }
  DWORD commandThread() const { return commandThread_; }

 private:
  static DWORD WINAPI Run(LPVOID self) { return static_cast<UiThread*>(self)->loop(); }

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stores the object passed to CreateWindowExW. Messages that arrive earlier find no pointer,
    // hence the null test below.
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<UiThread*>(GetWindowLongW(window, GWL_USERDATA));
    if (self && message == WM_COMMAND && LOWORD(wParam) == kCancel) {
      // The count and the thread id are written before the event is set, so a test woken by it
      // reads both.
      ++self->commands_;
      self->commandThread_ = GetCurrentThreadId();
      SetEvent(self->command_);
    }
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT client;
      GetClientRect(window, &client);
      HBRUSH ink = CreateSolidBrush(kThreadInk);
      RECT square{client.right / 2 - 10, client.bottom / 2 - 10, client.right / 2 + 10, client.bottom / 2 + 10};
      FillRect(dc, &square, ink);
      DeleteObject(ink);
      EndPaint(window, &ps);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // Everything happens on this thread because a window's messages go to the queue of the thread
  // that created it.
  DWORD loop() {
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = Proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"SecondThreadWindow";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, u"SecondThreadWindow", u"Second", WS_VISIBLE | WS_BORDER, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, this);
    SetForegroundWindow(window_);
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = window_;
    // Without the input panel button the two key places split the bar into halves, which LeftKeyOf
    // counts on.
    info.dwFlags = SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON;
    info.nToolBarId = kThreadMenu;
    if (SHCreateMenuBar(&info)) {
      bar_ = info.hwndMB;
      ShowWindow(bar_, SW_SHOW);
      UpdateWindow(bar_);
    }
    ShowWindow(window_, SW_SHOW);
    // Signalled after both windows exist, so the caller of start can read window() and bar() at
    // once.
    SetEvent(ready_);
    for (;;) {
      MSG msg;
      if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Checked before dispatching, since a message without a window has no procedure to reach
        // and would be lost.
        if (msg.message == kQuitLoop) break;
        if (msg.message == kEndWindows) {
          // The bar goes before the window that owns it, which would otherwise take it along. The
          // class can be unregistered only once its window is gone, and a later UiThread registers
          // the same name again.
          DestroyWindow(bar_);
          DestroyWindow(window_);
          UnregisterClassW(u"SecondThreadWindow", nullptr);
          window_ = nullptr;
          continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      // Also runs after a dispatched message, so the thread handles about one message every 10 ms.
      Sleep(10);
    }
    return 0;
  }

  HANDLE ready_;
  HANDLE command_;
  HANDLE thread_ = nullptr;
  DWORD id_ = 0;
  // Written by the second thread and read by the test's thread, hence atomic.
  std::atomic<HWND> window_{nullptr};
  std::atomic<HWND> bar_{nullptr};
  std::atomic<int> commands_{0};
  std::atomic<DWORD> commandThread_{0};
};

// One WM_ACTIVATE as the host window saw it: the low word of wParam and the thread the handler ran
// on.
struct Activation {
  WORD state;
  DWORD thread;
  bool operator==(const Activation&) const = default;
};

// Sets up the main thread's side: a host window with a Done soft key and a focused edit. Each test
// then brings up a UiThread beside it.
class SecondThreadBarTest : public ::testing::Test {
 protected:
  SecondThreadBarTest() {
    platform::RegisterMenuResources(kMenus, std::size(kMenus));
    host.hook = [this](HWND, UINT message, WPARAM wParam, LPARAM, bool&) -> LRESULT {
      if (message == WM_ACTIVATE) activations.push_back(Activation{LOWORD(wParam), GetCurrentThreadId()});
      return 0;
    };
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = host.window();
    info.dwFlags = SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON;
    info.nToolBarId = kHostMenu;
    EXPECT_TRUE(SHCreateMenuBar(&info));
    hostBar = info.hwndMB;
    SetForegroundWindow(host.window());
    edit = host.add(u"EDIT", u"", WS_VISIBLE | WS_BORDER, {10, 10, 200, 30}, 7);
    SetFocus(edit);
    PumpUntilIdle();
    // Drops the notifications and activations of the set-up, so a test compares only what it
    // caused.
    host.take();
    activations.clear();
  }
  // The hook writes to `activations`, which is destroyed before `host`. It has to go first, or a
  // message during the window's teardown would reach a dead vector.
  ~SecondThreadBarTest() override { host.hook = nullptr; }

  // Taps a point by raw input only: nothing here pumps the main thread.
  static void TapWithoutPumping(POINT p) {
    platform::user::InjectPointerDown(p);
    platform::user::InjectPointerUp(p);
  }
  // A quarter of the width is the middle of the left half: x 60 on a bar 240 wide.
  static POINT LeftKeyOf(HWND bar) {
    RECT r = ScreenRect(bar);
    return POINT{r.left + (r.right - r.left) / 4, (r.top + r.bottom) / 2};
  }

  // Declared first so that it is destroyed last, after the windows that live in it.
  Session session;
  ControlTestHost host;
  HWND hostBar = nullptr;
  HWND edit = nullptr;
  std::vector<Activation> activations;
};

TEST_F(SecondThreadBarTest, ComesUpWhileTheMainThreadWaitsAndItsSoftKeyReachesItsWindow) {
  UiThread ui;
  // The main thread blocks without pumping here, so a second window that needed an answer from it
  // would run into the time limit.
  ASSERT_TRUE(ui.start()) << "the second thread's window did not come up while the main thread waited";
  ASSERT_NE(ui.bar(), nullptr);
  EXPECT_EQ(GetActiveWindow(), ui.window());
  EXPECT_EQ(GetWindowThreadProcessId(ui.bar(), nullptr), ui.id());

  TapWithoutPumping(LeftKeyOf(ui.bar()));
  ASSERT_TRUE(ui.waitForCommand());
  EXPECT_EQ(ui.commandThread(), ui.id());

  // The tap gave the first command and this press gives the second. The count is read without a
  // wait, so PressSoftKey has to return only after the other thread has handled it.
  PressSoftKey(0);
  EXPECT_EQ(ui.commands(), 2);
  // The main thread hears of the focus it lost once it looks at its queue.
  EXPECT_EQ(host.take(), (std::vector{Command(7, EN_KILLFOCUS)}));

  ASSERT_TRUE(ui.end());
  // Pumping lets the main thread handle the activation that returns to it once the second window
  // is gone.
  PumpUntilIdle();
  EXPECT_EQ(FindWindowByText(u"Second"), nullptr);
  EXPECT_EQ(GetActiveWindow(), host.window());
  DWORD main = GetCurrentThreadId();
  // One loss and one return, both handled on the main thread; a handler run directly by the second
  // thread would show that thread's id.
  EXPECT_EQ(activations, (std::vector<Activation>{{WA_INACTIVE, main}, {WA_ACTIVE, main}}));
}

TEST_F(SecondThreadBarTest, MainThreadWindowsKeepWorkingAfterTheThreadEnds) {
  {
    UiThread ui;
    ASSERT_TRUE(ui.start());
    ASSERT_TRUE(ui.end());
  }
  host.take();
  EXPECT_EQ(GetActiveWindow(), host.window());
  // Focus comes back to the host window and not to the edit, so the edit is tapped below before
  // anything is typed.
  EXPECT_EQ(GetFocus(), host.window());
  PressSoftKey(0);
  EXPECT_EQ(host.take(), (std::vector{Command(kDone, 0)}));
  RECT r = ScreenRect(edit);
  Tap(r.left + 5, r.top + 5);
  TypeText(u"ok");
  WCHAR text[16] = {};
  GetWindowTextW(edit, text, 16);
  EXPECT_EQ(std::u16string(text), u"ok");
  // A second thread after the first one comes up as well.
  UiThread again;
  // Works only if the first thread unregistered its window class and left no state that blocks a
  // new one.
  ASSERT_TRUE(again.start());
  ASSERT_TRUE(again.end());
}

TEST_F(SecondThreadBarTest, ItsWindowAndBarAreDrawnOnTheSameScreen) {
  UiThread ui;
  ASSERT_TRUE(ui.start());
  RECT window = ScreenRect(ui.window());
  RECT bar = ScreenRect(ui.bar());
  {
    ScreenShot shot;
    EXPECT_EQ(shot.pixel((window.left + window.right) / 2, (window.top + window.bottom) / 2), kThreadInk);
    // A corner pixel shows the bar's background, while the label must leave some caption text
    // colour in the left half.
    EXPECT_EQ(shot.pixel(bar.left + 1, bar.top + 1), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_TRUE(shot.anyPixel(RECT{bar.left, bar.top, (bar.left + bar.right) / 2, bar.bottom},
                              GetSysColor(COLOR_CAPTIONTEXT)));
  }
  if (HasFailure()) WriteScreenPng(FailurePicturePath("second-thread-bar"));
  ASSERT_TRUE(ui.end());
  // A second picture, taken after the thread has ended, must no longer show the square.
  ScreenShot after;
  EXPECT_NE(after.pixel((window.left + window.right) / 2, (window.top + window.bottom) / 2), kThreadInk);
}

TEST_F(SecondThreadBarTest, MainThreadBoxOwnedByTheThreadsWindow) {
  UiThread ui;
  ASSERT_TRUE(ui.start());
  // Set before MessageBoxW, which does not return until the box closes. Return presses the default
  // button, so the call yields IDOK.
  OnNextModal([](HWND box) {
    RECT r = ScreenRect(box);
    EXPECT_GT(r.right, r.left);
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(MessageBoxW(ui.window(), u"Could not connect.", u"Online", MB_OK), IDOK);
  PumpUntilIdle();
  // A message box disables its owner while it is open, so the owner must be enabled again even
  // though another thread runs it.
  EXPECT_TRUE(IsWindowEnabled(ui.window()));
  EXPECT_EQ(GetActiveWindow(), ui.window());
  // The bar must be what lies under the point again, and the tap after it shows that its soft key
  // still works.
  EXPECT_EQ(WindowFromPoint(LeftKeyOf(ui.bar())), ui.bar());
  TapWithoutPumping(LeftKeyOf(ui.bar()));
  EXPECT_TRUE(ui.waitForCommand());
  ASSERT_TRUE(ui.end());
}

}  // namespace
