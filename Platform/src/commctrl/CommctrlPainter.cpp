/*
 * Adds guards and simple shapes to ControlPainter. Lines are rectangles one pixel thick that go
 * through the guarded fill, so a reversed or empty span draws nothing, and arrows become three
 * points for polygon.
 */
#include "commctrl/CommctrlPainter.h"

#include <algorithm>

namespace platform::commctrl {

void CommctrlPainter::fill(const RECT& r, COLORREF colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  ControlPainter::fill(r, colour);
}

void CommctrlPainter::horizontalLine(int x0, int x1, int y, COLORREF colour) {
  fill(RECT{x0, y, x1, y + 1}, colour);
}

void CommctrlPainter::verticalLine(int x, int y0, int y1, COLORREF colour) {
  fill(RECT{x, y0, x + 1, y1}, colour);
}

void CommctrlPainter::text(const RECT& r, std::u16string_view text, UINT format, COLORREF colour) {
  if (text.empty() || r.right <= r.left) return;
  ControlPainter::text(r, text, format, colour);
}

void CommctrlPainter::arrow(const RECT& r, Arrow direction, COLORREF colour) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // Half the base is a quarter of the shorter side, but at least 2. For a Down arrow in a
  // rectangle of 15 by 20 at the origin, half is 3 and depth 2, so the base runs from (4, 9) to
  // (10, 9) and the tip is (7, 12).
  int half = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
  int depth = half / 2 + 1;
  POINT points[3];
  switch (direction) {
    case Arrow::Up:
      points[0] = {cx - half, cy + depth / 2};
      points[1] = {cx + half, cy + depth / 2};
      points[2] = {cx, cy + depth / 2 - half};
      break;
    case Arrow::Down:
      points[0] = {cx - half, cy - depth / 2};
      points[1] = {cx + half, cy - depth / 2};
      points[2] = {cx, cy - depth / 2 + half};
      break;
    case Arrow::Left:
      points[0] = {cx + depth / 2, cy - half};
      points[1] = {cx + depth / 2, cy + half};
      points[2] = {cx + depth / 2 - half, cy};
      break;
    case Arrow::Right:
      points[0] = {cx - depth / 2, cy - half};
      points[1] = {cx - depth / 2, cy + half};
      points[2] = {cx - depth / 2 + half, cy};
      break;
  }
  polygon(points, 3, colour);
}

void CommctrlPainter::image(HIMAGELIST list, int index, int x, int y) {
  // A control without an image list may call this too; nothing is drawn then.
  if (list) ImageList_Draw(list, index, dc(), x, y, ILD_TRANSPARENT);
}

}  // namespace platform::commctrl
