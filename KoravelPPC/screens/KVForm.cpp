/*
 * Joins focus moves to scrolling, and runs the view's layout a second time when setting the scroll
 * range changes the client width.
 */
#include "screens/KVForm.h"

void KVForm::Attach(HWND view) {
  view_ = view;
  scroller_.Attach(view);
}

bool KVForm::HandleKey(UINT key, bool shift) {
  if (!focus_.HandleKey(view_, key, shift)) return false;
  ShowFocused();
  return true;
}

bool KVForm::FocusAt(int index) {
  if (!focus_.FocusAt(index)) return false;
  ShowFocused();
  return true;
}

void KVForm::ShowFocused() {
  HWND focused = GetFocus();
  if (focused != nullptr && focused != view_) scroller_.EnsureVisible(focused);
}

void KVForm::OnLayout(int contentHeight) {
  auto clientWidth = [this] {
    RECT client{};
    if (view_ != nullptr) GetClientRect(view_, &client);
    return client.right - client.left;
  };
  const int before = clientWidth();
  scroller_.SetContentHeight(contentHeight);
  // The width is compared after SetContentHeight, which may show or hide the bar. relayingOut_
  // stops an OnLayout call made inside relayout_ from starting another pass.
  if (!relayout_ || relayingOut_ || clientWidth() == before) return;
  relayingOut_ = true;
  relayout_();
  relayingOut_ = false;
}
