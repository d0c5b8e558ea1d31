// Timers of windows and of threads; WM_TIMER comes when the queue is idle.
#include <algorithm>

#include "user/WindowManager.h"

using namespace platform::user;

// Arms a timer on the window's queue, or on the calling thread's when window is null. A timer with
// the same window and id is re-armed in place, so the pair stays unique in a queue.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC callback) {
  auto& wm = WindowManager::Instance();
  QueuePtr queue;
  if (window) {
    WindowPtr w = wm.find(window);
    if (!w) return 0;
    queue = w->queue;
  } else {
    queue = wm.currentQueue();
  }
  static UINT_PTR nextThreadTimer = 0x7F00;
  std::lock_guard lock(queue->mutex());
  if (!window) {
    // Thread timers get an id of their own unless the caller's names one.
    auto exists = [&](UINT_PTR candidate) {
      return std::any_of(queue->timers.begin(), queue->timers.end(),
                         [&](const Timer& t) { return !t.window && t.id == candidate; });
    };
    // A thread timer keeps the caller's id just when it names a live timer. Passing 5 with no such
    // timer gives the next free number instead, 0x7F01 the first time.
    if (!id || !exists(id)) {
      do id = ++nextThreadTimer;
      while (exists(id));
    }
  }
  // A period of 0 is first due 1 ms from now.
  unsigned long long due = wm.now() + std::max<UINT>(milliseconds, 1);
  for (Timer& t : queue->timers) {
    if (t.window == window && t.id == id) {
      t.interval = milliseconds;
      t.callback = callback;
      t.due = due;
      // Zero means failure, so a window timer stored under id 0 reports 1. KillTimer still needs
      // the stored 0.
      return window ? (id ? id : 1) : id;
    }
  }
  queue->timers.push_back(Timer{window, id, milliseconds, callback, due});
  return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& wm = WindowManager::Instance();
  QueuePtr queue;
  if (window) {
    WindowPtr w = wm.find(window);
    if (!w) return FALSE;
    queue = w->queue;
  } else {
    queue = wm.currentQueue();
  }
  std::lock_guard lock(queue->mutex());
  auto& timers = queue->timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}
