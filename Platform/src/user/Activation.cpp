// Activation, the foreground window and the keyboard focus.
#include <algorithm>
#include <atomic>
#include <functional>

#include "user/Broadcast.h"
#include "user/Dispatch.h"
#include "user/Screen.h"
#include "user/WindowManager.h"

using namespace platform::user;

namespace {

WindowManager& WM() { return WindowManager::Instance(); }

// Rises when a top-level window becomes active, and also when SetForegroundWindow names one that
// is active already, so a repeated request can be noticed.
std::atomic<unsigned long long> gForegroundCount{0};

HWND TopLevelHandle(HWND window) {
  WindowPtr w = WM().find(window);
  WindowPtr top = w ? TopLevelOf(w) : nullptr;
  return top ? top->handle : nullptr;
}

// Moves the window to the front of its band: topLevels runs front to back with topmost windows
// first. With T topmost, raising B in T, A, B gives T, B, A. It calls itself with the lock held,
// so the mutex must allow the same thread to lock again.
void RaiseTopLevel(HWND window) {
  std::lock_guard lock(WM().mutex());
  auto& list = WM().topLevels;
  WindowPtr w = WM().find(window);
  if (!w) return;
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
  auto position = list.begin();
  if (!(w->exStyle & WS_EX_TOPMOST)) {
    while (position != list.end()) {
      WindowPtr other = WM().find(*position);
      if (!other || !(other->exStyle & WS_EX_TOPMOST)) break;
      ++position;
    }
  }
  list.insert(position, window);
  // Windows it owns (its soft-key bar, its boxes) stay above it.
  std::vector<HWND> owned;
  // The owned windows are gathered first because raising them reorders the list being walked.
  for (HWND top : list)
    if (WindowPtr t = WM().find(top); t && t->owner == window && top != window) owned.push_back(top);
  // Going from back to front keeps their order: for owned X above Y, Y is raised first and X then
  // lands above it.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) RaiseTopLevel(*it);
  WM().changed();
}

}  // namespace

namespace platform::user {

// Stores the new active window before telling anyone, so a procedure that asks during WM_ACTIVATE
// sees the new state. The messages go out without this function's lock, since a procedure may run
// at once. The old window hears first, then the new one; if nothing changes, neither hears
// anything.
HWND Activate(HWND window, WORD how) {
  HWND top = TopLevelHandle(window);
  HWND previous;
  {
    std::lock_guard lock(WM().mutex());
    previous = WM().active;
    if (top == previous) return previous;
    WM().active = top;
  }
  if (top) ++gForegroundCount;
  if (top) RaiseTopLevel(top);
  // The previous window may have been destroyed in the meantime, so it is looked up again.
  if (previous && WM().find(previous))
    NotifyStateChange(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
  if (top) NotifyStateChange(top, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(previous));
  return previous;
}

unsigned long long ForegroundCount() { return gForegroundCount; }

}  // namespace platform::user

HWND SetActiveWindow(HWND window) {
  if (window && !WM().find(window)) return nullptr;
  return Activate(window, WA_ACTIVE);
}

HWND GetActiveWindow() {
  std::lock_guard lock(WM().mutex());
  return WM().active;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND window) {
  // The low bit asks for the window's owned windows to come along.
  auto value = reinterpret_cast<std::uintptr_t>(window);
  // The flag shares the handle's value, so it has to be stripped before any lookup: 0x1001 means
  // window 0x1000 with its owned windows.
  bool withOwned = (value & 1) != 0;
  HWND target = reinterpret_cast<HWND>(value & ~static_cast<std::uintptr_t>(1));
  if (!target) return FALSE;
  if (!IsLocalHandle(target)) return RemoteForeground(target) ? TRUE : FALSE;
  if (!WM().find(target)) return FALSE;
  // Activate returns the window that was active before. If that is the target's own top level,
  // nothing changed and Activate did not count, so the request is counted here.
  if (Activate(target, WA_ACTIVE) == TopLevelHandle(target)) ++gForegroundCount;
  if (withOwned) {
    std::vector<HWND> owned;
    {
      std::lock_guard lock(WM().mutex());
      for (HWND top : WM().topLevels)
        if (WindowPtr t = WM().find(top); t && t->owner == target) owned.push_back(top);
    }
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) RaiseTopLevel(*it);
  }
  return TRUE;
}

// Sets the focus, first activating the window's top level if needed. An unknown or disabled window
// leaves the focus as it was and gives null; a null window clears the focus without touching
// activation.
HWND SetFocus(HWND window) {
  HWND previous;
  {
    std::lock_guard lock(WM().mutex());
    previous = WM().focus;
  }
  if (window) {
    WindowPtr w = WM().find(window);
    if (!w || (w->style & WS_DISABLED)) return nullptr;
    if (window == previous) return previous;
    HWND top = TopLevelHandle(window);
    if (top != GetActiveWindow()) Activate(top, WA_ACTIVE);
    {
      std::lock_guard lock(WM().mutex());
      // Activation may have run window procedures that moved the focus, so the previous holder is
      // read again. If one of them already focused this window, there is nothing left to announce.
      previous = WM().focus;
      if (window == previous) return previous;
      WM().focus = window;
    }
  } else {
    std::lock_guard lock(WM().mutex());
    WM().focus = nullptr;
  }
  if (previous && WM().find(previous))
    NotifyStateChange(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // The WM_KILLFOCUS procedure may have set the focus elsewhere; the window then must not be told
  // that it has it.
  if (window && GetFocus() == window) {
    NotifyStateChange(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    std::function<void(HWND)> follower;
    {
      std::lock_guard lock(WM().mutex());
      // Copied under the lock and called outside it, as the follower may call back into the window
      // manager.
      follower = WM().focusFollower;
    }
    if (follower && GetFocus() == window) follower(window);
  }
  return previous;
}

HWND GetFocus() {
  std::lock_guard lock(WM().mutex());
  return WM().focus;
}

// An unknown window clears the capture instead of taking it. Capturing again for the same window
// sends no WM_CAPTURECHANGED.
HWND SetCapture(HWND window) {
  HWND previous;
  {
    std::lock_guard lock(WM().mutex());
    previous = WM().capture;
    WM().capture = WM().find(window) ? window : nullptr;
  }
  if (previous && previous != window)
    NotifyStateChange(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous;
  {
    std::lock_guard lock(WM().mutex());
    previous = WM().capture;
    WM().capture = nullptr;
  }
  if (previous) NotifyStateChange(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  std::lock_guard lock(WM().mutex());
  return WM().capture;
}
