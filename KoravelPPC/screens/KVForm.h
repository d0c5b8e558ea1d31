// A form view's fields: the focus order and the scrolling together, so
// that a field reached with the keys is scrolled into view, and a new
// client height (the input panel opened or closed) starts again at the top.
#pragma once

#include <functional>
#include <utility>

#include "platform/win32.h"
#include "screens/KVFocusRing.h"
#include "screens/KVFormScroller.h"

class KVForm {
 public:
  void Attach(HWND view);
  // How the view lays its fields out again for its current client area.
  void SetRelayout(std::function<void()> relayout) { relayout_ = std::move(relayout); }
  KVFocusRing& Focus() { return focus_; }
  KVFormScroller& Scroller() { return scroller_; }

  // Tab, Shift+Tab, Up and Down as the focus order takes them; the field
  // that has the focus afterwards is scrolled into view. False for other keys.
  bool HandleKey(UINT key, bool shift);
  // The field at `index` of the focus order takes the focus and is scrolled
  // into view; false when it cannot take it.
  bool FocusAt(int index);
  // Before a new layout: back at the top without a scroll bar, so that the
  // fields are laid out on the width they had at creation.
  void StartOver() {
    scroller_.ScrollTo(0);
    scroller_.SetContentHeight(0);
  }
  // After the view laid its fields out for the top of a new client area.
  // When the scroll bar came or went, the fields are laid out once more for
  // the width left beside it.
  void OnLayout(int contentHeight);
  // The title strip and its line are drawn only while scrolled to the top.
  bool AtTop() const { return scroller_.Position() == 0; }
  // The field that has the focus is scrolled into view.
  void ShowFocused();

 private:

  HWND view_ = nullptr;
  KVFocusRing focus_;
  KVFormScroller scroller_;
  std::function<void()> relayout_;
  bool relayingOut_ = false;
};
