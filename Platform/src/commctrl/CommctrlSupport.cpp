/*
 * Small helpers for the controls' window procedures: sending notifications, hit tests and bounded
 * string copies. Notifications are sent, not posted, so the structure may live on the caller's
 * stack and the parent's answer comes back as the result.
 */
#include "commctrl/CommctrlSupport.h"

#include <algorithm>

#include "platform/kernel.h"

namespace platform::commctrl {

LRESULT Notify(HWND control, UINT code, NMHDR* notification, HWND to) {
  // Without a target the answer is 0 and the header stays unfilled.
  HWND target = to ? to : GetParent(control);
  if (!target) return 0;
  notification->hwndFrom = control;
  notification->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  notification->code = code;
  return SendMessageW(target, WM_NOTIFY, notification->idFrom,
                      reinterpret_cast<LPARAM>(notification));
}

LRESULT NotifySimple(HWND control, UINT code) {
  NMHDR header{};
  return Notify(control, code, &header);
}

// One font object serves the standard and the common controls.
HFONT DefaultControlFont() { return controls::SystemControlFont(); }

bool HasFocus(HWND window) { return GetFocus() == window; }

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

bool PointIn(const RECT& r, POINT p) {
  // The right and bottom edges lie outside, so two adjoining rectangles never both claim a point.
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

std::u16string TextOf(LPCWSTR text, int maxChars) {
  if (!text) return {};
  // The limit is tested before the character is read, so a text of maxChars characters needs no
  // terminating null. A negative limit means the null alone ends it.
  size_t n = 0;
  while ((maxChars < 0 || n < static_cast<size_t>(maxChars)) && text[n]) ++n;
  return std::u16string(text, n);
}

std::u16string WindowClassName(HWND window) {
  WCHAR name[64] = {};
  int n = GetClassNameW(window, name, 64);
  return std::u16string(name, static_cast<size_t>(std::max(n, 0)));
}

}  // namespace platform::commctrl
