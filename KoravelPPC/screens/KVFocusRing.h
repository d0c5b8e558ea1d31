// The focus order of a view's controls: Tab and Shift+Tab, Down and Up
// move along it without wrapping around; empty and disabled slots are
// skipped; from the view window itself the first move goes to the control
// last reached, or to the first one. Up and Down are first offered to an
// open drop-down or a list, which keep them.
#pragma once

#include <vector>

#include "platform/win32.h"

class KVFocusRing {
 public:
  // How a list in the ring treats Up and Down.
  enum class ListKeys {
    kKeep,         // a list keeps every arrow key
    kLeaveAtEnd,   // at its first (Up) or last (Down) row the next key leaves it
  };

  void SetControls(std::vector<HWND> controls);
  void SetControl(int index, HWND control);
  // One more control at the end of the order.
  void Add(HWND control) { controls_.push_back(control); }
  void SetListKeys(ListKeys mode) { listKeys_ = mode; }
  int Count() const { return static_cast<int>(controls_.size()); }
  HWND At(int index) const;

  // The slot of the window, or of the control it belongs to (the edit of a
  // combo box); -1 for none.
  int IndexOf(HWND window) const;
  int FocusedIndex() const { return IndexOf(GetFocus()); }
  int Remembered() const { return remembered_; }
  void Remember(int index) { remembered_ = index; }

  // Focuses a usable slot and remembers it; false for an empty or disabled one.
  bool FocusAt(int index);
  // +1 forward, -1 backward; false when the focus stayed.
  bool Move(int direction, HWND view);
  // Tab, Shift+Tab, Up and Down; true when the key belongs to the focus
  // order (moved or kept by a list), false for every other key, and for Up
  // and Down when no slot can take the focus.
  bool HandleKey(HWND view, UINT key, bool shift);
  // Up or Down offered to the focused control: true when an open
  // drop-down or a list keeps it, false when the focus should move.
  bool KeepsArrowKey(HWND focused, UINT key);

 private:
  bool Usable(int index) const;
  int NextUsable(int from, int direction) const;

  std::vector<HWND> controls_;
  int remembered_ = -1;
  ListKeys listKeys_ = ListKeys::kKeep;
  bool atListEdge_ = false;
};
