// What every control shares: its state attached to the window, the
// notifications it sends its parent, its font and the colours its parent
// chooses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"

namespace platform::controls {

// Index of the window long that holds a control's state.
constexpr int kStateIndex = 0;
constexpr int kStateBytes = sizeof(LONG_PTR);

template <class State>
State* StateOf(HWND window) {
  return reinterpret_cast<State*>(GetWindowLongW(window, kStateIndex));
}

// Takes the state over; DetachState deletes it.
template <class State>
State* AttachState(HWND window, State* state) {
  SetWindowLongW(window, kStateIndex, reinterpret_cast<LONG_PTR>(state));
  return state;
}

template <class State>
State* AttachState(HWND window) {
  return AttachState(window, new State);
}

template <class State>
void DetachState(HWND window) {
  delete StateOf<State>(window);
  SetWindowLongW(window, kStateIndex, 0);
}

// WM_COMMAND with the control's id and the code, sent to the parent.
void NotifyParent(HWND control, WORD code);

// The handheld's control font at the screen's resolution.
HFONT SystemControlFont();
inline HFONT FontOrSystem(HFONT font) { return font ? font : SystemControlFont(); }

// Pixels at the screen's resolution for a length given at 96 DPI.
int Scale(int pixelsAt96);

struct Colours {
  HBRUSH background;
  COLORREF text;
  COLORREF textBackground;
};
// Asks the parent (WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT ...) for the brush and
// the colours of the DC; the defaults of the layer without a parent.
Colours ParentColours(HWND control, HDC dc, UINT colourMessage);

DWORD StyleOf(HWND window);
// The window's children in the order they were made (the tab order).
std::vector<HWND> ChildrenInCreationOrder(HWND parent);
// The siblings of the window's WS_GROUP group, in creation order.
std::vector<HWND> GroupOf(HWND window);
std::u16string TextOf(HWND window);
// Copies text into a caller's buffer of maxChars; returns the characters copied.
int CopyText(std::u16string_view text, LPWSTR out, int maxChars);

}  // namespace platform::controls
