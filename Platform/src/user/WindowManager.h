// Process-wide state of the window manager: windows by handle, classes,
// z-order of top-level windows, activation, focus, capture, queues by
// thread, and the clock of timers. One lock guards it; window procedures
// are never called while it is held.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/Region.h"
#include "kernel/ProcessLink.h"
#include "user/MessageQueue.h"
#include "user/Window.h"

namespace platform::user {

struct HotKey {
  HWND window;
  int id;
  UINT modifiers;
  UINT key;
};

class WindowManager {
 public:
  static WindowManager& Instance();

  std::recursive_mutex& mutex() { return mutex_; }

  WindowPtr find(HWND window) const;
  HWND add(WindowPtr window);
  void remove(HWND window);
  std::vector<WindowPtr> windows() const;

  // The calling thread's queue, made on first use.
  QueuePtr currentQueue();
  QueuePtr queueOfThread(DWORD threadId) const;
  void forgetCurrentQueue();
  std::vector<QueuePtr> queues() const;

  std::shared_ptr<WindowClass> findClass(const std::u16string& name) const;
  bool addClass(std::shared_ptr<WindowClass> windowClass);
  bool removeClass(const std::u16string& name);

  std::vector<HWND> topLevels;  // front first
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
  int cursorCount = 0;
  POINT cursorPos{0, 0};
  std::vector<HotKey> hotKeys;
  BYTE keyState[256] = {};
  std::function<bool(const RawInput&)> inputFilter;
  // Told of each window that takes the focus, after its WM_SETFOCUS.
  std::function<void(HWND)> focusFollower;

  // Bumped when what the screen shows may have changed.
  void changed() { ++version_; }
  unsigned version() const { return version_; }

  // Milliseconds of the timer clock; a test may run it by hand.
  unsigned long long now() const;
  void setVirtualClock(std::optional<unsigned long long> ms);
  bool virtualClock() const { return virtualNow_.load() != kRealClock; }
  void advanceClock(unsigned long long ms);
  void wakeAll();

 private:
  WindowManager() = default;
  static std::u16string Fold(const std::u16string& name);

  mutable std::recursive_mutex mutex_;
  std::unordered_map<std::uintptr_t, WindowPtr> windows_;
  std::map<std::u16string, std::shared_ptr<WindowClass>> classes_;
  std::unordered_map<DWORD, QueuePtr> queues_;
  std::uintptr_t nextIndex_ = 1;
  std::atomic<unsigned> version_{1};
  static constexpr unsigned long long kRealClock = ~0ull;
  std::atomic<unsigned long long> virtualNow_{kRealClock};
};

// Geometry.
RECT ClientRectOf(const Window& w);     // client area in the window's own coordinates
RECT ScreenRectOf(const Window& w);     // window rectangle on the screen
POINT ClientOriginOnScreen(const Window& w);
WindowPtr TopLevelOf(const WindowPtr& w);
// The window's pixels in its top-level window's surface.
POINT SurfaceOffsetOf(const Window& w);
bool IsShownOnScreen(const Window& w);
// What of the window (its client area, or the whole window) can be drawn,
// in surface pixels of its top-level window.
gdi::Region VisibleRegionOf(const Window& w, bool clientOnly);

// The window's handle is of this process.
using messaging::IsLocalHandle;
using messaging::ProcessOfHandle;

}  // namespace platform::user
