/*
 * Keeps the process's windows, window classes and message queues in tables behind one recursive
 * lock, and works out window geometry from them. Windows and queues are handed out as shared
 * pointers, so a caller can go on using one after it has left its table. Positions are stored
 * relative to the parent's client area, so the geometry functions climb the parent chain:
 * ClientRectOf gives the inset, ScreenRectOf and ClientOriginOnScreen add it up level by level,
 * SurfaceOffsetOf rebases the sum on the top-level window, and VisibleRegionOf clips with the
 * result.
 */
#include "user/WindowManager.h"

#include <chrono>

#include "gdi/ScreenConfig.h"
#include "platform/kernel.h"

namespace platform::user {
namespace {

constexpr int kIndexShift = 2;
using messaging::kProcessShift;

std::uintptr_t HandleValue(HWND w) { return reinterpret_cast<std::uintptr_t>(w); }

}  // namespace

WindowManager& WindowManager::Instance() {
  // Allocated once and not deleted, so it is still usable while static objects are being destroyed
  // at exit.
  static WindowManager* manager = new WindowManager;
  return *manager;
}

// Gives the key under which classes are stored, so "Button" and "BUTTON" name the same class.
// Lookup, insertion and removal must all go through it.
std::u16string WindowManager::Fold(const std::u16string& name) {
  std::u16string folded;
  for (char16_t c : name) folded += platform::FoldCaseWide(c);
  return folded;
}

WindowPtr WindowManager::find(HWND window) const {
  std::lock_guard lock(mutex_);
  auto it = windows_.find(HandleValue(window));
  return it == windows_.end() ? nullptr : it->second;
}

HWND WindowManager::add(WindowPtr window) {
  std::lock_guard lock(mutex_);
  // The process id sits above the index, which lets a handle tell its process. Index 1 becomes 4
  // and index 3 becomes 12 in the low part; the index just counts up, so a removed window's handle
  // is not given out again.
  std::uintptr_t value = (static_cast<std::uintptr_t>(GetCurrentProcessId()) << kProcessShift) |
                         (nextIndex_++ << kIndexShift);
  window->handle = reinterpret_cast<HWND>(value);
  windows_.emplace(value, std::move(window));
  changed();
  return reinterpret_cast<HWND>(value);
}

void WindowManager::remove(HWND window) {
  std::lock_guard lock(mutex_);
  windows_.erase(HandleValue(window));
  changed();
}

std::vector<WindowPtr> WindowManager::windows() const {
  std::lock_guard lock(mutex_);
  std::vector<WindowPtr> all;
  for (auto& [value, w] : windows_) all.push_back(w);
  return all;
}

QueuePtr WindowManager::currentQueue() {
  DWORD thread = GetCurrentThreadId();
  std::lock_guard lock(mutex_);
  auto& queue = queues_[thread];
  if (!queue) queue = std::make_shared<MessageQueue>(thread);
  return queue;
}

QueuePtr WindowManager::queueOfThread(DWORD threadId) const {
  std::lock_guard lock(mutex_);
  auto it = queues_.find(threadId);
  return it == queues_.end() ? nullptr : it->second;
}

// Drops the table's reference alone: a window that still holds the queue keeps it alive, and a
// later currentQueue on this thread makes a new one.
void WindowManager::forgetCurrentQueue() {
  std::lock_guard lock(mutex_);
  queues_.erase(GetCurrentThreadId());
}

std::vector<QueuePtr> WindowManager::queues() const {
  std::lock_guard lock(mutex_);
  std::vector<QueuePtr> all;
  for (auto& [thread, q] : queues_) all.push_back(q);
  return all;
}

std::shared_ptr<WindowClass> WindowManager::findClass(const std::u16string& name) const {
  std::lock_guard lock(mutex_);
  auto it = classes_.find(Fold(name));
  return it == classes_.end() ? nullptr : it->second;
}

bool WindowManager::addClass(std::shared_ptr<WindowClass> windowClass) {
  std::lock_guard lock(mutex_);
  // A name that is already taken leaves the existing class untouched and returns false.
  return classes_.emplace(Fold(windowClass->name), windowClass).second;
}

bool WindowManager::removeClass(const std::u16string& name) {
  std::lock_guard lock(mutex_);
  return classes_.erase(Fold(name)) > 0;
}

unsigned long long WindowManager::now() const {
  unsigned long long v = virtualNow_.load();
  if (v != kRealClock) return v;
  return static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
}

void WindowManager::setVirtualClock(std::optional<unsigned long long> ms) {
  virtualNow_ = ms ? *ms : kRealClock;
  wakeAll();
}

void WindowManager::advanceClock(unsigned long long ms) {
  // While the real clock runs, virtualNow_ holds the all-ones marker, and adding to it would wrap
  // round to a small time and switch to the virtual clock.
  if (!virtualClock()) return;
  virtualNow_ += ms;
  wakeAll();
}

void WindowManager::wakeAll() {
  // queues() returns a copy, so this loop does not itself hold the manager's lock while it
  // notifies.
  for (auto& q : queues()) q->notify();
}

// Takes the frame and the scroll bars off the window's size. At a scale where 13 stays 13, a 100
// by 80 window with WS_BORDER and WS_VSCROLL gets {1, 1, 86, 79}.
RECT ClientRectOf(const Window& w) {
  int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  RECT r{0, 0, width, height};
  // Several frame styles together still cost one pixel a side.
  if ((w.style & WS_BORDER) || (w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_CLIENTEDGE) ||
      (w.exStyle & WS_EX_STATICEDGE) || (w.exStyle & WS_EX_DLGMODALFRAME)) {
    r.left += 1;
    r.top += 1;
    r.right -= 1;
    r.bottom -= 1;
  }
  if (w.style & WS_VSCROLL) r.right -= gdi::Scaled(13);
  if (w.style & WS_HSCROLL) r.bottom -= gdi::Scaled(13);
  // A window smaller than its frame and bars gets an empty client area, not an inverted one.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

WindowPtr TopLevelOf(const WindowPtr& w) {
  WindowPtr current = w;
  auto& wm = WindowManager::Instance();
  while (current && current->parent) {
    WindowPtr up = wm.find(current->parent);
    if (!up) break;
    current = up;
  }
  return current;
}

// Calls ClientOriginOnScreen for the parent, which calls back here, until a window without a
// parent ends the climb. A child at (5, 5) in a bordered top-level window at (10, 20) lands at
// (16, 26).
RECT ScreenRectOf(const Window& w) {
  if (!w.parent) return w.rect;
  WindowPtr parent = WindowManager::Instance().find(w.parent);
  if (!parent) return w.rect;
  POINT origin = ClientOriginOnScreen(*parent);
  return gdi::OffsetRectBy(w.rect, origin.x, origin.y);
}

POINT ClientOriginOnScreen(const Window& w) {
  RECT screen = ScreenRectOf(w);
  RECT client = ClientRectOf(w);
  return POINT{screen.left + client.left, screen.top + client.top};
}

POINT SurfaceOffsetOf(const Window& w) {
  WindowPtr self = WindowManager::Instance().find(w.handle);
  WindowPtr top = self ? TopLevelOf(self) : nullptr;
  RECT screen = ScreenRectOf(w);
  if (!top) return POINT{0, 0};
  return POINT{screen.left - top->rect.left, screen.top - top->rect.top};
}

bool IsShownOnScreen(const Window& w) {
  const Window* current = &w;
  WindowPtr hold;
  while (current) {
    if (!(current->style & WS_VISIBLE)) return false;
    if (!current->parent) return true;
    // hold keeps the parent alive while current points into it. An ancestor that is no longer
    // registered counts as not shown.
    hold = WindowManager::Instance().find(current->parent);
    current = hold.get();
  }
  return false;
}

// Starts with the window's own rectangle, cuts it down to each ancestor's client area, and then
// takes out the visible children. The lock is held throughout, so the tree cannot change between
// these steps.
gdi::Region VisibleRegionOf(const Window& w, bool clientOnly) {
  auto& wm = WindowManager::Instance();
  std::lock_guard lock(wm.mutex());
  POINT offset = SurfaceOffsetOf(w);
  RECT area = clientOnly ? ClientRectOf(w)
                         : RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
  gdi::Region region(gdi::OffsetRectBy(area, offset.x, offset.y));
  // Ancestors' client areas limit it.
  const Window* current = &w;
  WindowPtr hold;
  while (current->parent) {
    WindowPtr parent = wm.find(current->parent);
    if (!parent) break;
    POINT po = SurfaceOffsetOf(*parent);
    region.intersect(gdi::OffsetRectBy(ClientRectOf(*parent), po.x, po.y));
    // The test is repeated at each level, so a sibling in front of an ancestor also covers this
    // window if that ancestor has WS_CLIPSIBLINGS.
    if (current->style & WS_CLIPSIBLINGS) {
      for (HWND sibling : parent->children) {
        // Children are listed front first, so those from here on lie behind and cover nothing.
        if (sibling == current->handle) break;
        WindowPtr s = wm.find(sibling);
        if (s && (s->style & WS_VISIBLE)) {
          POINT so = SurfaceOffsetOf(*s);
          region.subtract(RECT{so.x, so.y, so.x + s->rect.right - s->rect.left,
                               so.y + s->rect.bottom - s->rect.top});
        }
      }
    }
    hold = parent;
    current = hold.get();
  }
  // Children are clipped out of their parent, as far as they are seen: inside
  // its client area, so its frame and scroll bars stay whole under them.
  const RECT client = gdi::OffsetRectBy(ClientRectOf(w), offset.x, offset.y);
  for (HWND child : w.children) {
    WindowPtr c = wm.find(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    POINT co = SurfaceOffsetOf(*c);
    RECT seen = gdi::IntersectRects(
        RECT{co.x, co.y, co.x + c->rect.right - c->rect.left, co.y + c->rect.bottom - c->rect.top}, client);
    if (!gdi::IsEmptyRect(seen)) region.subtract(seen);
  }
  return region;
}

}  // namespace platform::user
