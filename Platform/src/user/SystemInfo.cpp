// System metrics and colours, and the cursor.
#include "gdi/GdiObjects.h"
#include "gdi/ScreenConfig.h"
#include "gdi/SystemColours.h"
#include "user/WindowManager.h"

using namespace platform::user;
using platform::gdi::Scaled;

int GetSystemMetrics(int index) {
  platform::gdi::ScreenConfig screen = platform::gdi::CurrentScreen();
  switch (index) {
    case SM_CXSCREEN: return screen.width;
    case SM_CYSCREEN: return screen.height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    // The scroll bar thickness must stay the same 13 units that ClientRectOf takes off a window
    // with WS_VSCROLL or WS_HSCROLL, or callers that lay out by this metric miss the client edge.
    case SM_CXHTHUMB: return Scaled(13);
    case SM_CYCAPTION: return Scaled(26);
    case SM_CXBORDER:
    // Plain borders stay one physical pixel at any scale, which matches the unscaled inset in
    // ClientRectOf.
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return Scaled(1);
    case SM_CXICON:
    case SM_CYICON: return Scaled(32);
    case SM_CXSMICON:
    case SM_CYSMICON: return Scaled(16);
    case SM_CXCURSOR:
    case SM_CYCURSOR: return Scaled(32);
    case SM_CYMENU: return Scaled(26);
    case SM_CXFULLSCREEN: return screen.width;
    case SM_CYFULLSCREEN: return screen.height - platform::gdi::TaskBarHeight();
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return Scaled(8);
    case SM_CXEDGE:
    case SM_CYEDGE: return Scaled(2);
    default: return 0;
  }
}

DWORD GetSysColor(int index) { return platform::gdi::SystemColour(index); }

// Brushes are made on first request and kept in a static table, so repeated calls for a colour
// return the same handle. An index outside the table yields null before the lock is taken.
HBRUSH GetSysColorBrush(int index) {
  static std::mutex mutex;
  static HBRUSH brushes[platform::gdi::kSystemColourCount] = {};
  if (!platform::gdi::IsSystemColourIndex(index)) return nullptr;
  // With the flag bit cleared, a flagged and a plain index share one slot.
  int i = index & ~SYS_COLOR_INDEX_FLAG;
  std::lock_guard lock(mutex);
  if (!brushes[i]) {
    auto brush = std::make_shared<platform::gdi::Brush>(false, platform::gdi::SystemColour(i));
    brush->stock = true;
    brushes[i] = static_cast<HBRUSH>(platform::gdi::AddObject(brush));
  }
  return brushes[i];
}

namespace {

// Builds a made-up handle that serves as a token to compare: which = 2 gives 0x7F008, the value
// BusyCursorShown looks for.
HCURSOR CursorHandle(int which) {
  return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(0x7F000 + which * 4));
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  (void)instance;
  // Names are compared as pointer values, so a cursor named by a string ends up at the null
  // return.
  if (name == IDC_WAIT) return CursorHandle(2);
  if (name == IDC_ARROW) return CursorHandle(1);
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  auto& wm = WindowManager::Instance();
  std::lock_guard lock(wm.mutex());
  HCURSOR previous = wm.cursor;
  wm.cursor = cursor;
  wm.changed();
  return previous;
}

HCURSOR GetCursor() {
  auto& wm = WindowManager::Instance();
  std::lock_guard lock(wm.mutex());
  return wm.cursor;
}

int ShowCursor(BOOL show) {
  auto& wm = WindowManager::Instance();
  std::lock_guard lock(wm.mutex());
  // The count starts at 0 and the cursor counts as shown from 0 upwards, so one hide (-1) needs
  // one show to undo it.
  wm.cursorCount += show ? 1 : -1;
  wm.changed();
  return wm.cursorCount;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  auto& wm = WindowManager::Instance();
  std::lock_guard lock(wm.mutex());
  *point = wm.cursorPos;
  return TRUE;
}

namespace platform::user {

// The busy cursor is drawn while the wait cursor is set and shown.
bool BusyCursorShown() {
  auto& wm = WindowManager::Instance();
  std::lock_guard lock(wm.mutex());
  return wm.cursor == CursorHandle(2) && wm.cursorCount >= 0;
}

}  // namespace platform::user
