/*
 * Finds the slot of the focused window, searches from there for the next control that can take the
 * focus, and focuses it. HandleKey is the entry for keys: Tab moves at once, while Up and Down
 * pass through KeepsArrowKey first. Moves end in FocusAt, which also records the slot, so that
 * focus on the view itself can return there. atListEdge_ carries state from one arrow key to the
 * next.
 */
#include "screens/KVFocusRing.h"

#include <utility>

namespace {

bool HasClass(HWND window, const char16_t* name) {
  WCHAR className[33] = {};
  GetClassNameW(window, className, 32);
  return lstrcmpiW(className, name) == 0;
}

HWND OwningComboBox(HWND window) {
  if (window == nullptr) return nullptr;
  if (HasClass(window, u"COMBOBOX")) return window;
  // The focus may sit on a combo box's inner edit, so the direct parent is checked as well.
  HWND parent = GetParent(window);
  return parent != nullptr && HasClass(parent, u"COMBOBOX") ? parent : nullptr;
}

int SelectedRow(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

}  // namespace

void KVFocusRing::SetControls(std::vector<HWND> controls) {
  controls_ = std::move(controls);
  // An index remembered for the old controls would name a different one in the new vector.
  remembered_ = -1;
  atListEdge_ = false;
}

void KVFocusRing::SetControl(int index, HWND control) {
  if (index < 0) return;
  if (index >= Count()) controls_.resize(index + 1, nullptr);
  controls_[index] = control;
}

HWND KVFocusRing::At(int index) const {
  return index >= 0 && index < Count() ? controls_[index] : nullptr;
}

int KVFocusRing::IndexOf(HWND window) const {
  if (window == nullptr) return -1;
  for (int i = 0; i < Count(); ++i)
    if (controls_[i] != nullptr && controls_[i] == window) return i;
  HWND combo = OwningComboBox(window);
  if (combo == nullptr || combo == window) return -1;
  for (int i = 0; i < Count(); ++i)
    if (controls_[i] == combo) return i;
  return -1;
}

bool KVFocusRing::Usable(int index) const {
  HWND control = At(index);
  return control != nullptr && IsWindowEnabled(control);
}

int KVFocusRing::NextUsable(int from, int direction) const {
  // Starting from -1 with direction 1 tests slot 0 first, so NextUsable(-1, 1) finds the first
  // usable slot.
  for (int i = from + direction; i >= 0 && i < Count(); i += direction)
    if (Usable(i)) return i;
  return -1;
}

bool KVFocusRing::FocusAt(int index) {
  if (!Usable(index)) return false;
  SetFocus(controls_[index]);
  remembered_ = index;
  atListEdge_ = false;
  return true;
}

bool KVFocusRing::Move(int direction, HWND view) {
  int current = FocusedIndex();
  if (current < 0) {
    HWND focus = GetFocus();
    if (focus != view && focus != nullptr) return false;
    // Direction plays no part here: Shift+Tab from the view also goes to the remembered slot. With
    // remembered_ at -1, Usable is false and the search starts at slot 0.
    int target = Usable(remembered_) ? remembered_ : NextUsable(-1, 1);
    return target >= 0 && FocusAt(target);
  }
  int target = NextUsable(current, direction > 0 ? 1 : -1);
  return target >= 0 && FocusAt(target);
}

bool KVFocusRing::KeepsArrowKey(HWND focused, UINT key) {
  if (focused == nullptr) return false;
  if (HWND combo = OwningComboBox(focused)) {
    if (SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 1) return false;
    // The program's loop gives arrow keys of other controls to the view;
    // an open drop-down gets its key here.
    SendMessageW(combo, WM_KEYDOWN, key, 0);
    return true;
  }
  if (!HasClass(focused, u"SysListView32")) return false;
  // The list has had the key already: only whether it leaves is decided here.
  if (listKeys_ == ListKeys::kKeep) return true;
  int count = static_cast<int>(SendMessageW(focused, LVM_GETITEMCOUNT, 0, 0));
  int selected = SelectedRow(focused);
  // With 3 rows, Up is at the edge on row 0 or with no selection (-1), Down on row 2.
  bool atEdge = count > 0 && (key == VK_UP ? selected <= 0 : selected == count - 1);
  if (!atEdge) {
    atListEdge_ = false;
    return true;
  }
  // The list has already moved its selection, so the key that arrives on the last row is itself
  // the first one; the next leaves.
  if (!atListEdge_) {
    atListEdge_ = true;
    return true;
  }
  atListEdge_ = false;
  return false;
}

bool KVFocusRing::HandleKey(HWND view, UINT key, bool shift) {
  switch (key) {
    case VK_TAB:
      Move(shift ? -1 : 1, view);
      return true;
    case VK_UP:
    case VK_DOWN:
      // With nothing to move to, the arrows are the view's own.
      if (NextUsable(-1, 1) < 0) return false;
      if (!KeepsArrowKey(GetFocus(), key)) Move(key == VK_DOWN ? 1 : -1, view);
      return true;
    default:
      return false;
  }
}
