/*
 * Sends each key either to the focus order or to the button bar, depending on whether the view
 * window itself has the focus.
 */
#include "screens/KVBarViewKeys.h"

#include "screens/KVFocusRing.h"
#include "screens/KVViewCommands.h"
#include "shell/CKVUIHelper.h"

namespace {

// Nothing moves while no control of the order has the focus.
void Move(KVFocusRing& focus, int direction) {
  if (focus.FocusedIndex() >= 0) focus.Move(direction, nullptr);
}

}  // namespace

void KVBarViewKeys::OnKey(KVFocusRing& focus, HWND view, UINT key) {
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  // Read before any move: Up clears the bar's focus because the view had the focus when the key
  // came. Down asks GetFocus again after moving, since the view may only just have received it.
  const bool onBar = GetFocus() == view;
  switch (key) {
    case VK_TAB:
      Move(focus, kv::IsShiftDown() ? -1 : 1);
      break;
    case VK_RETURN:
      if (onBar) helper.PressButtonBar();
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (onBar) helper.MoveButtonBarFocus(key == VK_LEFT ? kBarLeft : kBarRight);
      break;
    case VK_UP:
      if (focus.KeepsArrowKey(GetFocus(), key)) break;
      if (onBar) helper.MoveButtonBarFocus(kBarClear);
      Move(focus, -1);
      break;
    case VK_DOWN:
      if (!focus.KeepsArrowKey(GetFocus(), key)) Move(focus, 1);
      if (GetFocus() == view) helper.MoveButtonBarFocus(kBarTake);
      break;
    default:
      break;
  }
}
