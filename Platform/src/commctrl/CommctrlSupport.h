// What the common controls share: their state attached to the window, the
// notifications they send their parent, their font and lengths at the
// screen's resolution.
#pragma once

#include <string>

#include "platform/commctrl.h"

namespace platform::commctrl {

constexpr int kStateIndex = 0;
constexpr int kStateBytes = sizeof(LONG_PTR);

template <class State>
State* StateOf(HWND window) {
  return reinterpret_cast<State*>(GetWindowLongW(window, kStateIndex));
}

template <class State>
State* AttachState(HWND window, State* state) {
  SetWindowLongW(window, kStateIndex, reinterpret_cast<LONG_PTR>(state));
  return state;
}

template <class State>
void DetachState(HWND window) {
  delete StateOf<State>(window);
  SetWindowLongW(window, kStateIndex, 0);
}

void RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style = 0);

// Fills the header of `notification` and sends it to the control's parent
// (or to `to` when given) as WM_NOTIFY; returns the parent's answer.
LRESULT Notify(HWND control, UINT code, NMHDR* notification, HWND to = nullptr);
LRESULT NotifySimple(HWND control, UINT code);

// The handheld's control font at the screen's resolution.
HFONT DefaultControlFont();
inline HFONT FontOrDefault(HFONT font) { return font ? font : DefaultControlFont(); }
int Scale(int pixelsAt96);
DWORD StyleOf(HWND window);
bool HasFocus(HWND window);
// Client coordinates of an lParam of a mouse message.
POINT PointOf(LPARAM lParam);
bool PointIn(const RECT& r, POINT p);
std::u16string TextOf(LPCWSTR text, int maxChars = -1);
// Copies into a caller's buffer of maxChars; returns the characters copied.
int CopyText(const std::u16string& text, LPWSTR out, int maxChars);
std::u16string WindowClassName(HWND window);

}  // namespace platform::commctrl
