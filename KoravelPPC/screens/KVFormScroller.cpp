/*
 * Turns a content height into a small scroll range and moves the view's children by whole steps.
 * SetContentHeight has to run first, since maximum_ limits every move; ScrollTo does the moving
 * for both the scroll bar and EnsureVisible.
 */
#include "screens/KVFormScroller.h"

void KVFormScroller::SetContentHeight(int contentHeight) {
  contentHeight_ = contentHeight;
  position_ = 0;
  maximum_ = 0;
  if (view_ == nullptr) return;
  RECT client{};
  GetClientRect(view_, &client);
  int clientHeight = client.bottom - client.top;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (clientHeight > 0 && contentHeight > clientHeight) {
    // A content of 650 in a client of 268 gives maximum 2 and a step of 650 / 3 = 216 pixels.
    maximum_ = contentHeight / clientHeight;
    info.nMax = maximum_;
    info.nPage = 1;
  }
  // Left at zero, the range hides the scroll bar, which can widen the client area.
  SetScrollInfo(view_, SB_VERT, &info, TRUE);
}

void KVFormScroller::ScrollTo(int position) {
  if (view_ == nullptr) return;
  if (position < 0) position = 0;
  if (position > maximum_) position = maximum_;
  if (position == position_) return;
  // Going from 0 to 1 with a step of 216 gives dy = -216, so the children move up.
  int dy = (position_ - position) * StepPixels();
  position_ = position;
  ScrollWindowEx(view_, 0, dy, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  SetScrollPos(view_, SB_VERT, position_, TRUE);
  UpdateWindow(view_);
}

void KVFormScroller::OnVScroll(WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      ScrollTo(position_ - 1);
      break;
    case SB_LINEDOWN:
      ScrollTo(position_ + 1);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      ScrollTo(HIWORD(wParam));
      break;
    default:
      break;
  }
}

void KVFormScroller::EnsureVisible(HWND control) {
  if (view_ == nullptr || control == nullptr || !Scrolls() || StepPixels() <= 0) return;
  RECT client{};
  GetClientRect(view_, &client);
  RECT box{};
  GetWindowRect(control, &box);
  POINT topLeft{box.left, box.top};
  ScreenToClient(view_, &topLeft);
  int top = topLeft.y;
  int bottom = top + (box.bottom - box.top);
  int step = StepPixels();
  int target = position_;
  // Move down while the bottom is hidden, unless the top would go out of sight.
  while (bottom > client.bottom && top - step >= client.top && target < maximum_) {
    ++target;
    top -= step;
    bottom -= step;
  }
  // Running after the downward search, this lets a hidden top win over a hidden bottom.
  while (top < client.top && target > 0) {
    --target;
    top += step;
    bottom += step;
  }
  ScrollTo(target);
}
