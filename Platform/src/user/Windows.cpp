// Window classes, creation and destruction, geometry, the window tree,
// texts, window longs and finding windows.
#include <algorithm>
#include <cstring>

#include "display/DisplayHooks.h"
#include "gdi/ScreenConfig.h"
#include "platform/controls.h"
#include "platform/kernel.h"
#include "user/Broadcast.h"
#include "user/Dispatch.h"
#include "user/Painting.h"
#include "user/WindowManager.h"

using namespace platform::user;
using platform::gdi::OffsetRectBy;

namespace {

WindowManager& WM() { return WindowManager::Instance(); }

// Turns a class name or an integer atom into one string form, so both can be keys of the same
// table: atom 32770 becomes "#32770". Null gives an empty name.
std::u16string NameOf(LPCWSTR name) {
  if (!name) return {};
  if (IS_INTRESOURCE(name)) {
    std::u16string atom = u"#";
    for (char c : std::to_string(reinterpret_cast<ULONG_PTR>(name))) atom += static_cast<char16_t>(c);
    return atom;
  }
  return name;
}

bool SameText(const std::u16string& a, LPCWSTR b) {
  return platform::CompareNoCaseWide(a.c_str(), b) == 0;
}

// Returns the live z-order list that holds the window, not a copy, so callers keep the manager's
// lock for as long as they use the reference. A child whose parent is gone falls back to the
// top-level list.
std::vector<HWND>& SiblingsOf(Window& w) {
  if (w.parent) {
    WindowPtr parent = WM().find(w.parent);
    if (parent) return parent->children;
  }
  return WM().topLevels;
}

// Puts the window at its new place in the z-order, for new windows and moved ones alike. It needs
// the handle, so WM().add must come first.
void InsertInZOrder(Window& w, HWND after) {
  std::vector<HWND>& list = SiblingsOf(w);
  // Removed before any position is looked up, so the window is listed once and no iterator into
  // the list goes stale.
  list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
  if (after == HWND_BOTTOM) {
    list.push_back(w.handle);
    return;
  }
  auto position = list.begin();
  if (after && after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
    auto it = std::find(list.begin(), list.end(), after);
    // Directly behind the named sibling. If that is not in the list, position stays at the front.
    if (it != list.end()) position = it + 1;
  } else if (!w.parent && !(w.exStyle & WS_EX_TOPMOST)) {
    // Below every top-most window.
    while (position != list.end()) {
      // With two top-most windows in front, an ordinary window goes in at index 2, ahead of the
      // other ordinary ones.
      WindowPtr other = WM().find(*position);
      if (!other || !(other->exStyle & WS_EX_TOPMOST)) break;
      ++position;
    }
  }
  list.insert(position, w.handle);
}

// CW_USEDEFAULT in x also decides y, and in width also height; the partner's value is then
// ignored. On a 240 by 320 screen with a bar of 26, all defaults give {0, 26, 240, 320}.
RECT DefaultTopLevelRect(int x, int y, int width, int height) {
  platform::gdi::ScreenConfig screen = platform::gdi::CurrentScreen();
  int bar = platform::gdi::TaskBarHeight();
  if (x == CW_USEDEFAULT) {
    x = 0;
    y = bar;
  }
  if (width == CW_USEDEFAULT) {
    width = screen.width;
    height = screen.height - bar;
  }
  return RECT{x, y, x + width, y + height};
}

void ResizeSurface(Window& w) {
  if (w.parent) return;
  int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  // A surface of the right size is kept along with its pixels. Sizes are compared with a floor of
  // 1, so an empty window expects a 1 by 1 surface.
  if (!w.surface || w.surface->width() != std::max(width, 1) || w.surface->height() != std::max(height, 1))
    w.surface = std::make_shared<platform::gdi::Surface>(width, height);
}

// Lists a window before its descendants. The window itself is entry 0 even if it does not exist,
// which EnumChildWindows relies on when it starts at 1.
void CollectSubtree(HWND window, std::vector<HWND>& out) {
  out.push_back(window);
  WindowPtr w = WM().find(window);
  if (!w) return;
  std::vector<HWND> children;
  {
    std::lock_guard lock(WM().mutex());
    children = w->children;
  }
  for (HWND child : children) CollectSubtree(child, out);
}

// WM_DESTROY goes from the outside in. The children are read after the window's own handler has
// run, since it may have destroyed some of them or the window itself.
void SendDestroy(HWND window) {
  CallProc(window, WM_DESTROY, 0, 0);
  WindowPtr w = WM().find(window);
  if (!w) return;
  std::vector<HWND> children;
  {
    std::lock_guard lock(WM().mutex());
    children = w->children;
  }
  for (HWND child : children) SendDestroy(child);
}

void KillWindowTimers(const Window& w) {
  if (!w.queue) return;
  std::lock_guard lock(w.queue->mutex());
  auto& timers = w.queue->timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const Timer& t) { return t.window == w.handle; }),
               timers.end());
}

// Frees the children first, so WM_NCDESTROY runs from the inside out, and then unlinks the window
// from everything that names its handle. With sendMessages false no window procedure is called.
void FreeWindow(HWND window, bool sendMessages) {
  WindowPtr w = WM().find(window);
  if (!w) return;
  std::vector<HWND> children;
  {
    std::lock_guard lock(WM().mutex());
    children = w->children;
  }
  for (HWND child : children) FreeWindow(child, sendMessages);
  if (sendMessages) CallProc(window, WM_NCDESTROY, 0, 0);
  std::lock_guard lock(WM().mutex());
  // The parent is still registered at this point, because it is freed after its children, so
  // SiblingsOf finds the right list.
  std::vector<HWND>& siblings = SiblingsOf(*w);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  if (w->windowClass) --w->windowClass->windows;
  // Handles in the shared state are cleared before the window goes, so none of these three is left
  // naming a freed window.
  if (WM().focus == window) WM().focus = nullptr;
  if (WM().capture == window) WM().capture = nullptr;
  if (WM().active == window) WM().active = nullptr;
  auto& keys = WM().hotKeys;
  keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const HotKey& k) { return k.window == window; }),
             keys.end());
  // Takes the queue's lock while the manager's is held, so this path locks the manager first and
  // the queue second.
  KillWindowTimers(*w);
  WM().remove(window);
}

// Picks the front-most top-level window that could take over activation: visible, enabled, not
// being destroyed and without WS_EX_NOACTIVATE. Null means there is none.
HWND NextActivationCandidate(HWND leaving) {
  std::lock_guard lock(WM().mutex());
  for (HWND top : WM().topLevels) {
    if (top == leaving) continue;
    WindowPtr w = WM().find(top);
    if (w && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
        !(w->exStyle & WS_EX_NOACTIVATE))
      return top;
  }
  return nullptr;
}

}  // namespace

namespace platform::user {

// Frees the top-level windows of a thread, and their children with them, without sending messages.
// The handles are collected first because FreeWindow edits the list being walked.
void ForgetThreadWindows(DWORD threadId) {
  std::vector<HWND> mine;
  {
    std::lock_guard lock(WM().mutex());
    for (HWND top : WM().topLevels) {
      WindowPtr w = WM().find(top);
      if (w && w->threadId == threadId) mine.push_back(top);
    }
  }
  for (HWND top : mine) FreeWindow(top, false);
}

}  // namespace platform::user

// ---------------------------------------------------------------- classes
ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  static ATOM nextAtom = 0xC000;
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpszClassName[0]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto entry = std::make_shared<WindowClass>();
  entry->name = NameOf(windowClass->lpszClassName);
  entry->info = *windowClass;
  // These point to the caller's strings, which may not outlive the call. The class name is kept as
  // a copy in entry->name.
  entry->info.lpszClassName = nullptr;
  entry->info.lpszMenuName = nullptr;
  std::lock_guard lock(WM().mutex());
  if (!WM().addClass(entry)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // Still under the lock, so two registrations cannot get the same atom. A failed one uses none
  // up; the first success returns 0xC000.
  return nextAtom++;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  (void)instance;
  std::lock_guard lock(WM().mutex());
  auto entry = WM().findClass(NameOf(className));
  if (!entry) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // CreateWindowExW and FreeWindow keep this count, so a class stays registered while a window of
  // it exists.
  if (entry->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  WM().removeClass(entry->name);
  return TRUE;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW windowClass) {
  (void)instance;
  auto entry = WM().findClass(NameOf(className));
  if (!entry || !windowClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *windowClass = entry->info;
  // The stored pointer was cleared at registration, so the caller's own name is handed back.
  windowClass->lpszClassName = className;
  return TRUE;
}

int GetClassNameW(HWND window, LPWSTR className, int maxChars) {
  WindowPtr w = WM().find(window);
  if (!w || !className || maxChars <= 0) return 0;
  const std::u16string& name = w->windowClass->name;
  // One place is kept for the terminator: with maxChars 4, "BUTTON" is copied as "BUT" and 3 is
  // returned.
  int n = std::min<int>(maxChars - 1, static_cast<int>(name.size()));
  std::copy_n(name.data(), n, className);
  className[n] = 0;
  return n;
}

DWORD GetClassLongW(HWND window, int index) {
  WindowPtr w = WM().find(window);
  if (!w) return 0;
  std::lock_guard lock(WM().mutex());
  if (index == GCL_STYLE) return w->windowClass->info.style;
  if (index == GCL_HBRBACKGROUND)
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(w->windowClass->info.hbrBackground));
  return 0;
}

DWORD SetClassLongW(HWND window, int index, LONG value) {
  WindowPtr w = WM().find(window);
  if (!w) return 0;
  std::lock_guard lock(WM().mutex());
  DWORD previous = GetClassLongW(window, index);
  // The class entry is shared, so the change applies to all its windows, not just to this one.
  if (index == GCL_STYLE) w->windowClass->info.style = static_cast<UINT>(value);
  if (index == GCL_HBRBACKGROUND)
    w->windowClass->info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(value));
  return previous;
}

// ---------------------------------------------------------------- windows
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menuOrId,
                     HINSTANCE instance, LPVOID param) {
  auto windowClass = WM().findClass(NameOf(className));
  if (!windowClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return nullptr;
  }
  WindowPtr parentWindow = parent ? WM().find(parent) : nullptr;
  if ((style & WS_CHILD) && !parentWindow) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto w = std::make_shared<Window>();
  w->windowClass = windowClass;
  // Copied from the class, so replacing it later through GWL_WNDPROC affects this one window.
  w->proc = windowClass->info.lpfnWndProc;
  // The window starts hidden even if WS_VISIBLE was asked for. The ShowWindow call at the end then
  // sees a real change from hidden to shown and does its painting and activation.
  w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
  w->exStyle = exStyle;
  w->text = windowName ? windowName : u"";
  w->instance = instance;
  QueuePtr queue = WM().currentQueue();
  w->queue = queue;
  w->threadId = queue->threadId();
  if (style & WS_CHILD) {
    w->parent = parent;
    // For a child this argument is its control id; for other windows it is the menu.
    w->id = reinterpret_cast<UINT_PTR>(menuOrId);
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    w->rect = RECT{x, y, x + width, y + height};
  } else {
    // A child given as the owner is replaced by its top-level window, so owners are top-level when
    // a window is made.
    w->owner = parentWindow ? TopLevelOf(parentWindow)->handle : nullptr;
    w->menu = menuOrId;
    w->rect = DefaultTopLevelRect(x, y, width, height);
  }
  HWND handle;
  {
    // One lock for all four steps, so no other thread finds the handle before the window has its
    // place in the z-order and its surface.
    std::lock_guard lock(WM().mutex());
    handle = WM().add(w);
    ++windowClass->windows;
    InsertInZOrder(*w, HWND_TOP);
    ResizeSurface(*w);
  }
  if (!w->parent) {
    EnsureListener();
    platform::display::EnsureDisplayStarted();
  }

  CREATESTRUCTW create{};
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menuOrId;
  create.hwndParent = parent;
  create.cx = w->rect.right - w->rect.left;
  create.cy = w->rect.bottom - w->rect.top;
  create.x = w->rect.left;
  create.y = w->rect.top;
  // The procedure is told the requested style, WS_VISIBLE included, though the window itself is
  // still hidden.
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  if (!CallProc(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    // A refused WM_NCCREATE skips WM_DESTROY and goes straight to WM_NCDESTROY, while -1 from
    // WM_CREATE takes the full DestroyWindow path.
    FreeWindow(handle, true);
    return nullptr;
  }
  if (CallProc(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // The procedure may have destroyed its own window during WM_CREATE and still returned success.
  if (!IsWindow(handle)) return nullptr;
  RECT client;
  GetClientRect(handle, &client);
  // Sent before the window is shown, so a procedure can lay out its children before the first
  // paint.
  CallProc(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  CallProc(handle, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return handle;
}

// Takes the window down in a fixed order: hide it, release focus and capture, pass on activation,
// destroy owned windows, send WM_DESTROY down the tree, then free it. The handles stay findable
// until FreeWindow, so procedures can still use them while handling WM_DESTROY.
BOOL DestroyWindow(HWND window) {
  WindowPtr w = WM().find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A handler that calls DestroyWindow on a window already going down gets TRUE at once instead of
  // starting a second round.
  if (w->destroying) return TRUE;
  std::vector<HWND> subtree;
  CollectSubtree(window, subtree);
  {
    std::lock_guard lock(WM().mutex());
    // The whole subtree is marked before any message goes out, so a repeated DestroyWindow on a
    // child returns early too.
    for (HWND h : subtree)
      if (WindowPtr s = WM().find(h)) s->destroying = true;
  }
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  if (wasVisible) {
    {
      std::lock_guard lock(WM().mutex());
      w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    }
    InvalidateUncovered(*w, w->rect);
  }
  HWND focus = GetFocus();
  if (focus && std::find(subtree.begin(), subtree.end(), focus) != subtree.end()) {
    {
      std::lock_guard lock(WM().mutex());
      // Cleared before the notification, so the loser of the focus is no longer recorded as its
      // holder when it hears of it.
      WM().focus = nullptr;
    }
    NotifyStateChange(focus, WM_KILLFOCUS, 0, 0);
  }
  if (GetCapture() && std::find(subtree.begin(), subtree.end(), GetCapture()) != subtree.end())
    ReleaseCapture();
  if (!w->parent && GetActiveWindow() == window) {
    // Chosen while the window still exists, so that WM_ACTIVATE can name its successor in lParam.
    HWND next = NextActivationCandidate(window);
    CallProc(window, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(next));
    {
      std::lock_guard lock(WM().mutex());
      WM().active = nullptr;
    }
    if (next) SetActiveWindow(next);
  }
  // Owned windows go with their owner.
  std::vector<HWND> owned;
  {
    // Collected first, since each DestroyWindow below changes the top-level list.
    std::lock_guard lock(WM().mutex());
    for (HWND top : WM().topLevels)
      if (WindowPtr t = WM().find(top); t && t->owner == window) owned.push_back(top);
  }
  for (HWND o : owned) DestroyWindow(o);
  SendDestroy(window);
  FreeWindow(window, true);
  WM().changed();
  return TRUE;
}

BOOL IsWindow(HWND window) {
  if (!window) return FALSE;
  // A handle from another process is not in this table, so the question goes to that process.
  if (!IsLocalHandle(window)) return RemoteIsWindow(window) ? TRUE : FALSE;
  return WM().find(window) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
  WindowPtr w = WM().find(window);
  // IsShownOnScreen climbs the parents, so a visible child of a hidden window gives FALSE.
  std::lock_guard lock(WM().mutex());
  return w && IsShownOnScreen(*w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  WindowPtr w = WM().find(window);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call, not whether the call worked. An unknown
// window also gives FALSE.
BOOL EnableWindow(HWND window, BOOL enable) {
  WindowPtr w = WM().find(window);
  if (!w) return FALSE;
  bool wasDisabled;
  {
    std::lock_guard lock(WM().mutex());
    wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable)
      w->style &= ~static_cast<DWORD>(WS_DISABLED);
    else
      w->style |= WS_DISABLED;
  }
  // Nothing changed: enabling an enabled window compares false with false, and disabling a
  // disabled one true with true. No message or repaint follows.
  if (wasDisabled == !enable) return wasDisabled;
  if (!enable) {
    HWND focus = GetFocus();
    // A disabled window must not keep the keyboard, nor may a control inside it.
    if (focus == window || IsChild(window, focus)) SetFocus(nullptr);
  }
  NotifyStateChange(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  InvalidateRect(window, nullptr, TRUE);
  return wasDisabled;
}

// Follows parent links upwards, so grandchildren count, but a window is not its own child and
// owned windows do not count.
BOOL IsChild(HWND parent, HWND window) {
  if (!parent || !window) return FALSE;
  std::lock_guard lock(WM().mutex());
  WindowPtr w = WM().find(window);
  while (w && w->parent) {
    if (w->parent == parent) return TRUE;
    w = WM().find(w->parent);
  }
  return FALSE;
}

// Returns the earlier visibility. SW_MINIMIZE is handled like SW_HIDE and every other command as
// showing, so sizes do not change here.
BOOL ShowWindow(HWND window, int command) {
  WindowPtr w = WM().find(window);
  if (!w) return FALSE;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool show = command != SW_HIDE && command != SW_MINIMIZE;
  if (show && !wasVisible) {
    // Sent before the style changes, so the handler still finds the window hidden.
    CallProc(window, WM_SHOWWINDOW, TRUE, 0);
    {
      std::lock_guard lock(WM().mutex());
      w->style |= WS_VISIBLE;
      if (!w->parent) InsertInZOrder(*w, HWND_TOP);
    }
    InvalidateTree(*w);
    WM().changed();
  } else if (!show && wasVisible) {
    CallProc(window, WM_SHOWWINDOW, FALSE, 0);
    {
      std::lock_guard lock(WM().mutex());
      w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    }
    InvalidateUncovered(*w, w->rect);
    HWND focus = GetFocus();
    // Focus goes up to the parent. A top-level window has none, so there the focus is cleared.
    if (focus == window || IsChild(window, focus)) SetFocus(w->parent);
    if (!w->parent && GetActiveWindow() == window) {
      HWND next = NextActivationCandidate(window);
      if (next) SetActiveWindow(next);
    }
    WM().changed();
  }
  // Worked out apart from the change of visibility, so SW_SHOW also activates a top-level window
  // that was already visible.
  bool activate = show && !w->parent && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                  !(w->exStyle & WS_EX_NOACTIVATE);
  if (activate && GetActiveWindow() != window) SetActiveWindow(window);
  return wasVisible ? TRUE : FALSE;
}

namespace {

// Stores a new rectangle, then repaints and tells the window. The rectangle and surface are in
// place before WM_SIZE and WM_MOVE, so handlers that ask for the geometry get the new one.
void ApplyRect(HWND window, const RECT& rect, bool repaint) {
  WindowPtr w = WM().find(window);
  if (!w) return;
  RECT old;
  {
    std::lock_guard lock(WM().mutex());
    old = w->rect;
    w->rect = rect;
    ResizeSurface(*w);
  }
  bool moved = old.left != rect.left || old.top != rect.top;
  // Extents are compared, not edges: going from {0, 0, 50, 20} to {10, 0, 60, 20} moves the window
  // but does not size it.
  bool sized = old.right - old.left != rect.right - rect.left || old.bottom - old.top != rect.bottom - rect.top;
  if (sized || (!w->parent && moved)) {
    // A top-level window is repainted even if the caller asked for no redraw; a child follows the
    // repaint argument.
    if (repaint || !w->parent) InvalidateTree(*w);
  } else if (moved && repaint) {
    InvalidateTree(*w);
  }
  // A child that moved or shrank leaves part of its old place to what lies beneath, so the old
  // rectangle is passed on.
  if ((moved || sized) && (w->style & WS_VISIBLE) && w->parent) InvalidateUncovered(*w, old);
  if (sized) {
    RECT client;
    GetClientRect(window, &client);
    CallProc(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  }
  if (moved) CallProc(window, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  WM().changed();
}

}  // namespace

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  if (!WM().find(window)) return FALSE;
  ApplyRect(window, RECT{x, y, x + width, y + height}, repaint != FALSE);
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowPtr w = WM().find(window);
  if (!w) return FALSE;
  RECT rect = w->rect;
  // Shifts both corners, so the size is kept: {10, 10, 60, 30} moved to (20, 10) becomes {20, 10,
  // 70, 30}. A new size is then measured from the moved corner.
  if (!(flags & SWP_NOMOVE)) rect = OffsetRectBy(rect, x - rect.left, y - rect.top);
  if (!(flags & SWP_NOSIZE)) {
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
  }
  if (!(flags & SWP_NOZORDER)) {
    std::lock_guard lock(WM().mutex());
    // The top-most bit must be settled before InsertInZOrder, which reads it to decide whether the
    // window goes below the top-most ones.
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    InsertInZOrder(*w, insertAfter);
    WM().changed();
  }
  ApplyRect(window, rect, !(flags & SWP_NOREDRAW));
  if (flags & SWP_FRAMECHANGED) InvalidateTree(*w);
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  // Activation needs a visible top-level window whose z-order was part of the request; a plain
  // move or resize with SWP_NOZORDER does not activate.
  if (!w->parent && !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && (w->style & WS_VISIBLE) &&
      !(flags & SWP_NOZORDER))
    SetActiveWindow(window);
  return TRUE;
}

BOOL BringWindowToTop(HWND window) {
  // Also activates the window if it is a visible top-level one, because SWP_NOACTIVATE is not
  // passed.
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  WindowPtr w = WM().find(window);
  if (!w || !rect) return FALSE;
  std::lock_guard lock(WM().mutex());
  // ClientRectOf includes the frame offset, while callers here expect the origin at zero: {1, 1,
  // 86, 79} is returned as {0, 0, 85, 78}.
  RECT client = ClientRectOf(*w);
  *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
  return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  WindowPtr w = WM().find(window);
  if (!w || !rect) return FALSE;
  std::lock_guard lock(WM().mutex());
  *rect = ScreenRectOf(*w);
  return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  WindowPtr w = WM().find(window);
  if (!w || !point) return FALSE;
  std::lock_guard lock(WM().mutex());
  POINT origin = ClientOriginOnScreen(*w);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  WindowPtr w = WM().find(window);
  if (!w || !point) return FALSE;
  std::lock_guard lock(WM().mutex());
  POINT origin = ClientOriginOnScreen(*w);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// Shifts points by the difference of the two client origins, with null standing for the screen.
// Origins (11, 21) and (1, 1) give a shift of 10 and 20, also returned in the low and high word.
// With null points just the shift is returned.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from) ClientToScreen(from, &a);
  if (to) ClientToScreen(to, &b);
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

namespace {

// A label that notifies nobody lets the stylus through to what lies under it.
bool PenPassesThrough(const Window& w) {
  return !(w.style & SS_NOTIFY) && w.windowClass &&
         platform::CompareNoCaseWide(w.windowClass->name.c_str(), u"STATIC") == 0;
}

// Children are hit only inside their parent's client area: a point on the
// parent's frame or scroll bars is the parent's.
HWND DeepestChildAt(HWND window, POINT screen, bool skipDisabled) {
  WindowPtr w = WM().find(window);
  if (!w) return nullptr;
  const POINT origin = ClientOriginOnScreen(*w);
  const RECT client = ClientRectOf(*w);
  if (screen.x < origin.x || screen.y < origin.y || screen.x >= origin.x + client.right - client.left ||
      screen.y >= origin.y + client.bottom - client.top)
    return window;
  // The first match wins because children are listed front first. The search then goes down into
  // that child and does not come back to its siblings.
  for (HWND child : w->children) {
    WindowPtr c = WM().find(child);
    if (!c || !(c->style & WS_VISIBLE) || PenPassesThrough(*c)) continue;
    RECT r = ScreenRectOf(*c);
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
      // A disabled child still hides what is behind it: the hit goes to its parent, not to the
      // next sibling.
      if (skipDisabled && (c->style & WS_DISABLED)) return window;
      return DeepestChildAt(child, screen, skipDisabled);
    }
  }
  return window;
}

}  // namespace

HWND WindowFromPoint(POINT point) {
  std::lock_guard lock(WM().mutex());
  for (HWND top : WM().topLevels) {
    WindowPtr w = WM().find(top);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    // Top-level rectangles are already in screen coordinates. Right and bottom edges are
    // exclusive, so adjoining windows do not both claim a point.
    if (point.x >= w->rect.left && point.x < w->rect.right && point.y >= w->rect.top &&
        point.y < w->rect.bottom)
      return DeepestChildAt(top, point, false);
  }
  return nullptr;
}

// Takes client coordinates and looks one level down. Unlike WindowFromPoint it also finds hidden
// children and labels. A point outside the client area gives null, and one on no child gives the
// parent itself.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
  std::lock_guard lock(WM().mutex());
  WindowPtr w = WM().find(parent);
  if (!w) return nullptr;
  RECT client = ClientRectOf(*w);
  if (point.x < 0 || point.y < 0 || point.x >= client.right - client.left ||
      point.y >= client.bottom - client.top)
    return nullptr;
  for (HWND child : w->children) {
    WindowPtr c = WM().find(child);
    if (!c) continue;
    if (point.x >= c->rect.left && point.x < c->rect.right && point.y >= c->rect.top &&
        point.y < c->rect.bottom)
      return child;
  }
  return parent;
}

HWND GetParent(HWND window) {
  WindowPtr w = WM().find(window);
  if (!w) return nullptr;
  // The style decides which link counts: a window without WS_CHILD reports its owner.
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

// Moves a child under another parent, in front of its new siblings. Its rectangle is not
// converted, so the same numbers now count from the new parent's client area. Windows without a
// parent are refused.
HWND SetParent(HWND window, HWND parent) {
  WindowPtr w = WM().find(window);
  WindowPtr p = WM().find(parent);
  if (!w || !p || !w->parent) return nullptr;
  HWND previous = w->parent;
  {
    std::lock_guard lock(WM().mutex());
    // Must be fetched before w->parent changes, or the window would be searched for in the new
    // parent's list and stay in the old one.
    std::vector<HWND>& old = SiblingsOf(*w);
    old.erase(std::remove(old.begin(), old.end(), window), old.end());
    w->parent = parent;
    p->children.insert(p->children.begin(), window);
  }
  InvalidateTree(*w);
  WM().changed();
  return previous;
}

HWND GetWindow(HWND window, UINT relation) {
  std::lock_guard lock(WM().mutex());
  WindowPtr w = WM().find(window);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  // Lists run from front to back, so GW_HWNDNEXT goes further back and GW_HWNDPREV nearer to the
  // front.
  std::vector<HWND>& list = SiblingsOf(*w);
  auto it = std::find(list.begin(), list.end(), window);
  switch (relation) {
    case GW_HWNDFIRST: return list.empty() ? nullptr : list.front();
    case GW_HWNDLAST: return list.empty() ? nullptr : list.back();
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list.end() || it == list.begin()) ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetDesktopWindow() { return nullptr; }

BOOL EnumWindows(WNDENUMPROC callback, LPARAM param) {
  std::vector<HWND> tops;
  {
    std::lock_guard lock(WM().mutex());
    // The callback runs without the lock and on a copy, so it may create or destroy windows. A
    // handle it receives can therefore already be gone.
    tops = WM().topLevels;
  }
  for (HWND top : tops)
    if (!callback(top, param)) return FALSE;
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM param) {
  std::vector<HWND> all;
  CollectSubtree(parent, all);
  // Entry 0 is the parent itself. The rest covers all levels below it, not just direct children.
  for (size_t i = 1; i < all.size(); ++i)
    if (!callback(all[i], param)) return FALSE;
  return TRUE;
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  // The process id is read from the handle's own bits, so it is given even for a window of another
  // process, for which the thread id is 0.
  if (processId) *processId = window ? ProcessOfHandle(window) : 0;
  WindowPtr w = WM().find(window);
  return w ? w->threadId : 0;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  if (!WM().find(window)) return FALSE;
  // Sent as a message instead of writing w->text, so a control that handles its own text gets to
  // see the change.
  BOOL ok = static_cast<BOOL>(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
  return ok;
}

int GetWindowTextW(HWND window, LPWSTR text, int maxChars) {
  if (!text || maxChars <= 0) return 0;
  // Leaves an empty string if the window is unknown or its procedure writes nothing.
  text[0] = 0;
  if (!WM().find(window)) return 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(maxChars),
                                       reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window) {
  if (!WM().find(window)) return 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

// Looks at direct children from the front, so if two share an id the front one is returned.
HWND GetDlgItem(HWND dialog, int id) {
  std::lock_guard lock(WM().mutex());
  WindowPtr w = WM().find(dialog);
  if (!w) return nullptr;
  for (HWND child : w->children) {
    WindowPtr c = WM().find(child);
    if (c && static_cast<int>(c->id) == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  WindowPtr w = WM().find(window);
  return w ? static_cast<int>(w->id) : 0;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessageW(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxChars) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    if (text && maxChars > 0) text[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, text, maxChars));
}

// Stores one value of a window and returns the old one. A return of 0 can mean failure or an old
// value of 0.
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value) {
  WindowPtr w = WM().find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR previous = GetWindowLongW(window, index);
  STYLESTRUCT change{};
  {
    std::lock_guard lock(WM().mutex());
    switch (index) {
      case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
      case GWL_STYLE:
        change = STYLESTRUCT{w->style, static_cast<DWORD>(value)};
        w->style = static_cast<DWORD>(value);
        break;
      case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
      case GWL_USERDATA: w->userData = value; break;
      case GWL_ID: w->id = static_cast<UINT_PTR>(value); break;
      case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
      // Changes the owner link; the window's parent and its place in the tree stay as they are.
      case GWL_HWNDPARENT: w->owner = reinterpret_cast<HWND>(value); break;
      default:
        if (index < 0) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return 0;
        }
        // Extra values are kept by exact index in a map that grows on demand, so neighbouring
        // indices do not overlap, and GetWindowLongW reads an unset one as 0.
        w->extra[index] = value;
    }
  }
  if (index == GWL_STYLE) {
    // Sent after the lock is released, as it runs the window procedure, and even if the new style
    // equals the old.
    CallProc(window, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), reinterpret_cast<LPARAM>(&change));
    WM().changed();
  }
  return previous;
}

LONG_PTR GetWindowLongW(HWND window, int index) {
  WindowPtr w = WM().find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  std::lock_guard lock(WM().mutex());
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->owner);
    default: {
      auto it = w->extra.find(index);
      return it == w->extra.end() ? 0 : it->second;
    }
  }
}

// Searches this process from the front and then asks the others. A null argument matches anything;
// class names ignore case, while the title must match exactly.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  {
    std::lock_guard lock(WM().mutex());
    for (HWND top : WM().topLevels) {
      WindowPtr w = WM().find(top);
      // A window going down is skipped, so a caller does not get a handle that is about to vanish.
      if (!w || w->destroying) continue;
      if (className && !SameText(w->windowClass->name, NameOf(className).c_str())) continue;
      if (windowName && w->text != windowName) continue;
      return top;
    }
  }
  // Reached after the inner block has released the lock, so the manager is not held up while other
  // processes are asked.
  return RemoteFindWindow(className, windowName);
}
