/*
 * Drives the window system from a test without a real display. A Session sets the screen, device
 * root and clock, and its destructor puts the shared state back. The input functions inject events
 * and then pump this thread's messages until the queues settle, so a caller can check the result
 * at once. The lookup functions walk the window tree, and the picture functions compose the screen
 * afresh for each call. The window manager, the clock and the scripted answers are process-wide,
 * so ending a Session resets them for everyone.
 */
#include <cairo.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "gdi/ScreenConfig.h"
#include "gdi/Surface.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "platform/headless_driver.h"
#include "user/Broadcast.h"
#include "user/Dispatch.h"
#include "user/Input.h"
#include "user/Screen.h"
#include "user/WindowTree.h"
#include "user/WindowManager.h"

using namespace platform::user;

namespace platform::headless {
namespace {

WindowManager& WM() { return WindowManager::Instance(); }

struct ClockState {
  bool on = false;
  FILETIME start{};
  unsigned long long startMs = 0;
};
ClockState gClock;

std::mutex gAnswersMutex;
std::deque<int> gAnswers;

// Copies the window manager's virtual time to the tick count and the system time, so it must
// follow each change of the virtual clock. A FILETIME counts units of 100 ns, hence the factor: 25
// ms after startMs adds 250000.
void SyncKernelClock() {
  if (!gClock.on) return;
  unsigned long long ms = WM().now();
  platform::test::SetFixedTickCount(static_cast<DWORD>(ms));
  ULARGE_INTEGER t;
  t.u.LowPart = gClock.start.dwLowDateTime;
  t.u.HighPart = gClock.start.dwHighDateTime;
  t.QuadPart += (ms - gClock.startMs) * 10000ull;
  FILETIME now{t.u.LowPart, t.u.HighPart};
  SYSTEMTIME utc;
  FileTimeToSystemTime(&now, &utc);
  platform::test::SetFixedSystemTime(utc);
}

std::unique_ptr<platform::gdi::Surface> ComposedScreen() {
  platform::gdi::ScreenConfig screen = platform::gdi::CurrentScreen();
  auto surface = std::make_unique<platform::gdi::Surface>(screen.width, screen.height);
  ComposeScreen(*surface);
  return surface;
}

// Goes depth first, a window before its children. The child list is copied so that visit runs
// without the lock. A true result ends only the current level; the levels above still go on with
// their next child.
void Walk(HWND window, const std::function<bool(HWND)>& visit) {
  std::vector<HWND> children;
  {
    std::lock_guard lock(WM().mutex());
    if (WindowPtr w = WM().find(window)) children = w->children;
  }
  for (HWND child : children) {
    if (visit(child)) return;
    Walk(child, visit);
  }
}

// Gives the first match in tree order, or null. With a window given, only its descendants are
// tested; with null, the top-level windows are tested too.
HWND FindBelow(HWND under, const std::function<bool(const Window&)>& match) {
  HWND found = nullptr;
  auto visit = [&](HWND h) {
    WindowPtr w = WM().find(h);
    if (w && match(*w)) found = h;
    return found != nullptr;
  };
  if (under) {
    // Once found is set, the visitor must keep answering true: Walk goes on at the outer levels,
    // and a later match would replace the first.
    Walk(under, [&](HWND h) { return found || visit(h); });
    return found;
  }
  std::vector<HWND> tops;
  {
    std::lock_guard lock(WM().mutex());
    tops = WM().topLevels;
  }
  for (HWND top : tops) {
    if (visit(top)) return found;
    Walk(top, [&](HWND h) { return found || visit(h); });
    if (found) return found;
  }
  return nullptr;
}

}  // namespace

struct Session::State {
  // Null when the session uses the device root already in force; rootPath is set either way.
  std::unique_ptr<platform::test::ScopedDeviceRoot> root;
  std::string rootPath;
};

Session::Session() : Session(SessionOptions{}) {}

Session::Session(const SessionOptions& options) : state_(std::make_unique<State>()) {
  // Text that does not parse leaves the current screen as it is.
  if (auto screen = platform::gdi::ParseScreenConfig(options.screen))
    platform::gdi::SetCurrentScreen(*screen);
  if (options.ownDeviceRoot) {
    state_->root = std::make_unique<platform::test::ScopedDeviceRoot>();
    state_->rootPath = state_->root->path();
  } else {
    state_->rootPath = platform::DeviceRoot();
  }
  if (options.virtualClock) {
    SYSTEMTIME now;
    GetSystemTime(&now);
    gClock.on = true;
    SystemTimeToFileTime(&now, &gClock.start);
    // The tick count starts at this fixed value, while the date starts at the real time. Both
    // starting points and the on flag must be set before SyncKernelClock, which returns early or
    // computes a wrong date without them.
    gClock.startMs = 1000000;
    WM().setVirtualClock(gClock.startMs);
    SyncKernelClock();
  }
}

Session::~Session() {
  std::vector<HWND> tops;
  {
    std::lock_guard lock(WM().mutex());
    tops = WM().topLevels;
  }
  DWORD me = GetCurrentThreadId();
  for (HWND top : tops) {
    WindowPtr w = WM().find(top);
    // Win32 lets only the creating thread destroy a window. The list is a copy because destroying
    // changes the original, and the null check covers windows that went away with an earlier one.
    if (w && w->threadId == me) DestroyWindow(top);
  }
  MSG msg;
  // Leftover messages are dropped, not dispatched. A quit message ends the loop early; the
  // clearing below removes what is still queued.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
  }
  QueuePtr q = WM().currentQueue();
  {
    std::lock_guard lock(q->mutex());
    q->posted.clear();
    q->timers.clear();
    q->raw.clear();
    q->quitPosted = false;
  }
  {
    std::lock_guard lock(WM().mutex());
    WM().focus = WM().active = WM().capture = nullptr;
    WM().cursor = nullptr;
    WM().cursorCount = 0;
    WM().hotKeys.clear();
    std::fill(std::begin(WM().keyState), std::end(WM().keyState), 0);
  }
  {
    std::lock_guard lock(gAnswersMutex);
    gAnswers.clear();
  }
  if (gClock.on) {
    gClock.on = false;
    WM().setVirtualClock(std::nullopt);
    platform::test::SetFixedTickCount(std::nullopt);
    platform::test::SetFixedSystemTime(std::nullopt);
  }
  StopListener();
  platform::gdi::ResetCurrentScreen();
}

const std::string& Session::deviceRoot() const { return state_->rootPath; }

// True after three rounds in a row without a message here and with the queues idle, false when the
// time runs out first. The short sleep between rounds lets other threads post work that resets the
// count. The deadline is looked at between rounds, so a slow handler can overrun it.
bool PumpUntilIdle(DWORD timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  QueuePtr mine = WM().currentQueue();
  int idleRounds = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    bool worked = false;
    MSG msg;
    // The cap brings the loop back to the deadline check when handlers keep posting new messages.
    for (int n = 0; n < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
      if (msg.message == WM_QUIT) {
        // The quit message has been taken off the queue, so it is posted again with its exit code
        // for a later message loop. Without the break this loop would fetch it straight away
        // again.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      worked = true;
    }
    if (!worked && QueuesIdle(mine)) {
      if (++idleRounds >= 3) return true;
    } else {
      idleRounds = 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(worked ? 0 : 2));
  }
  return false;
}

void PointerDown(int x, int y) {
  InjectPointerDown(POINT{x, y});
  PumpUntilIdle();
}
void PointerMove(int x, int y) {
  InjectPointerMove(POINT{x, y});
  PumpUntilIdle();
}
void PointerUp(int x, int y) {
  InjectPointerUp(POINT{x, y});
  PumpUntilIdle();
}

// The lift is queued with the press, so a gesture check sees it at once.
void Tap(int x, int y) {
  InjectPointerDown(POINT{x, y});
  InjectPointerUp(POINT{x, y});
  PumpUntilIdle();
}

// The first move is queued with the press: a drag is no hold.
void Drag(int fromX, int fromY, int toX, int toY, int steps) {
  steps = steps < 1 ? 1 : steps;
  // Multiplying before dividing limits the rounding and makes the last step land on the end point:
  // from 10 to 20 in 4 steps gives 12, 15, 17, 20. At least one step is needed, or this would
  // divide by zero.
  auto step = [&](int i) { return POINT{fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps}; };
  InjectPointerDown(POINT{fromX, fromY});
  InjectPointerMove(step(1));
  PumpUntilIdle();
  for (int i = 2; i <= steps; ++i) PointerMove(step(i).x, step(i).y);
  PointerUp(toX, toY);
}

void KeyDown(UINT key) {
  InjectKeyDown(key);
  PumpUntilIdle();
}

void KeyUp(UINT key) {
  InjectKeyUp(key);
  PumpUntilIdle();
}

void PressKey(UINT key) {
  KeyDown(key);
  KeyUp(key);
}

void PressSoftKey(int index) { PressKey(index == 0 ? VK_F1 : VK_F2); }

void PressBack() { PressKey(VK_ESCAPE); }

void TypeText(const std::u16string& text) {
  for (char16_t c : text) {
    UINT key = 0;
    bool shift = false;
    // A character without a key is injected directly; the others are typed as key presses, with
    // shift held around them if needed.
    if (!KeyOfCharacter(c, key, shift)) {
      InjectChar(c);
      PumpUntilIdle();
      continue;
    }
    if (shift) KeyDown(VK_SHIFT);
    PressKey(key);
    if (shift) KeyUp(VK_SHIFT);
  }
}

void AdvanceClock(DWORD milliseconds) {
  // In steps, so that a timer due several times fires several times.
  DWORD step = 10;
  // An advance of 25 ms runs as 10, 10 and 5. The kernel clock follows before each pump, so
  // handlers already read the new time.
  for (DWORD done = 0; done < milliseconds; done += step) {
    WM().advanceClock(std::min(step, milliseconds - done));
    SyncKernelClock();
    PumpUntilIdle();
  }
}

HWND FindWindowByClass(const std::u16string& className, HWND under) {
  return FindBelow(under, [&](const Window& w) {
    return platform::CompareNoCaseWide(w.windowClass->name.c_str(), className.c_str()) == 0;
  });
}

HWND FindWindowById(HWND parent, int id) {
  // Windows without a parent are passed over, so a null parent searches the children of all
  // top-level windows.
  return FindBelow(parent, [&](const Window& w) { return static_cast<int>(w.id) == id && w.parent; });
}

HWND FindWindowByText(const std::u16string& text, HWND under) {
  return FindBelow(under, [&](const Window& w) { return w.text == text; });
}

std::string DumpWindowTree() { return DescribeWindowTree(); }

COLORREF ScreenPixel(int x, int y) {
  auto screen = ComposedScreen();
  std::uint32_t p = screen->pixel(x, y);
  // The pixel has red in its high colour byte, a COLORREF in its lowest: 0xFF8000 becomes
  // 0x0080FF.
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

std::uint64_t ScreenChecksum(const RECT& area) {
  auto screen = ComposedScreen();
  std::uint64_t hash = 1469598103934665603ull;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      std::uint32_t p = screen->pixel(x, y);
      // Mixes in blue, green and red and leaves out the top byte. The right and bottom edges are
      // excluded, and an empty area gives the starting value.
      for (int i = 0; i < 3; ++i) {
        hash ^= (p >> (8 * i)) & 0xFF;
        hash *= 1099511628211ull;
      }
    }
  return hash;
}

bool WriteScreenPng(const std::string& path) {
  auto screen = ComposedScreen();
  std::lock_guard lock(screen->mutex());
  screen->flush();
  return cairo_surface_write_to_png(screen->cairo(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::string FailurePicturePath(const std::string& name) {
  const char* bin = std::getenv("KORAVEL_BIN_DIR");
  std::string folder = bin ? std::string(bin) + "/../Testing/Temporary" : std::string(".");
  struct stat info;
  // Falls back to the folder itself when the test folder does not exist: with /b/bin, "scene_96"
  // becomes /b/bin/scene_96.png.
  if (stat(folder.c_str(), &info) != 0) folder = bin ? std::string(bin) : std::string(".");
  return folder + "/" + name + ".png";
}

void SetScreen(const std::string& screen) {
  if (auto parsed = platform::gdi::ParseScreenConfig(screen)) platform::gdi::SetCurrentScreen(*parsed);
}

void RotateScreen() {
  platform::gdi::ScreenConfig screen = platform::gdi::CurrentScreen();
  std::swap(screen.width, screen.height);
  platform::gdi::SetCurrentScreen(screen);
  // Sent after the new size is set, so that handlers asking for the screen size get the rotated
  // one.
  SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0);
  PumpUntilIdle();
}

void ScriptModalAnswer(int answer) {
  std::lock_guard lock(gAnswersMutex);
  gAnswers.push_back(answer);
}

// Hands out answers in the order they were scripted, each one once; nullopt means none is left.
std::optional<int> TakeScriptedModalAnswer() {
  std::lock_guard lock(gAnswersMutex);
  if (gAnswers.empty()) return std::nullopt;
  int answer = gAnswers.front();
  gAnswers.pop_front();
  return answer;
}

}  // namespace platform::headless
