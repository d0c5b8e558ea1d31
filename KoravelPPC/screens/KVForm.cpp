#include "screens/KVForm.h"

void KVForm::Attach(HWND view) {
  view_ = view;
  scroller_.Attach(view);
}

bool KVForm::HandleKey(UINT key, bool shift) {
  if (!focus_.HandleKey(view_, key, shift)) return false;
  HWND focused = GetFocus();
  if (focused != nullptr && focused != view_) scroller_.EnsureVisible(focused);
  return true;
}
