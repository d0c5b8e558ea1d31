// Vertical scrolling of a form taller than its client area: the range is
// 0 to content height / client height with page 1, and one step scrolls
// the client area, children included, by content height / (maximum + 1).
#pragma once

#include "platform/win32.h"

class KVFormScroller {
 public:
  void Attach(HWND view) { view_ = view; }

  // Sets the range for the content height and the current client height;
  // the position goes back to 0 without moving anything (the caller lays
  // its controls out for the top).
  void SetContentHeight(int contentHeight);
  int ContentHeight() const { return contentHeight_; }
  int Position() const { return position_; }
  int Maximum() const { return maximum_; }
  bool Scrolls() const { return maximum_ > 0; }
  int StepPixels() const { return maximum_ > 0 ? contentHeight_ / (maximum_ + 1) : 0; }

  // Scrolls to a position within the range, moving the children.
  void ScrollTo(int position);
  // WM_VSCROLL: line up, line down, the thumb dragged and let go; other codes
  // do nothing.
  void OnVScroll(WPARAM wParam);
  // Scrolls in whole steps until the control lies within the client area
  // (its top shown first when it is taller than the client area).
  void EnsureVisible(HWND control);

 private:
  HWND view_ = nullptr;
  int contentHeight_ = 0;
  int maximum_ = 0;
  int position_ = 0;
};
