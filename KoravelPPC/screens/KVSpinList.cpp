/*
 * Makes a list box and an up-down control, pairs them as buddies and replaces their window
 * procedures. The replacements tell the parent about chosen keys and taps, then pass every message
 * on to the class's own procedure, kept in a global that all pairs share.
 */
#include "screens/KVSpinList.h"

#include "shell/KVMessages.h"

namespace {

constexpr DWORD kSpinListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY;
constexpr DWORD kUpDownStyle = 0x50000267;

// The classes' own procedures, which the notifying ones hand on to.
WNDPROC g_upDownProc = nullptr;
WNDPROC g_listProc = nullptr;

void NotifyParent(HWND control) {
  SendMessageW(GetParent(control), WM_APP_SPIN_NOTIFY, 0, reinterpret_cast<LPARAM>(control));
}

LRESULT UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // SendMessageW returns only after the parent has handled the notice, so the parent acts before
  // the control itself sees the tap.
  if (message == WM_LBUTTONDOWN) NotifyParent(window);
  return CallWindowProcW(g_upDownProc, window, message, wParam, lParam);
}

LRESULT ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_LEFT || wParam == VK_RIGHT))
    NotifyParent(window);
  return CallWindowProcW(g_listProc, window, message, wParam, lParam);
}

WNDPROC Subclass(HWND control, WNDPROC procedure) {
  return reinterpret_cast<WNDPROC>(
      SetWindowLongW(control, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

}  // namespace

KVSpinList::Controls KVSpinList::Create(HINSTANCE instance, HWND parent, bool withBorder) {
  if (parent == nullptr) return {};
  const DWORD style = kSpinListStyle | (withBorder ? WS_BORDER : 0);
  Controls made;
  made.list = CreateWindowExW(0, u"LISTBOX", nullptr, style, 0, 0, 0, 0, parent, nullptr, instance,
                              nullptr);
  made.upDown = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, kUpDownStyle, 0, 0, 0, 0, parent, nullptr,
                                instance, nullptr);
  // When one control could not be made, the other is returned unpaired and without the notifying
  // procedure; it remains a child of the parent.
  if (!made.Complete()) return made;
  SendMessageW(made.upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(made.list), 0);
  WNDPROC upDown = Subclass(made.upDown, &UpDownProc);
  WNDPROC list = Subclass(made.list, &ListProc);
  // Only the first pair fills these; later pairs have the same two window classes and use the
  // procedures already kept.
  if (g_upDownProc == nullptr) g_upDownProc = upDown;
  if (g_listProc == nullptr) g_listProc = list;
  return made;
}
