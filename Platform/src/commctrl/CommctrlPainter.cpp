#include "commctrl/CommctrlPainter.h"

#include <algorithm>

namespace platform::commctrl {

CommctrlPainter::CommctrlPainter(HDC dc, HFONT font)
    : dc_(dc), previousFont_(SelectObject(dc, font)), previousMode_(SetBkMode(dc, TRANSPARENT)) {}

CommctrlPainter::~CommctrlPainter() {
  SetBkMode(dc_, previousMode_);
  SelectObject(dc_, previousFont_);
}

void CommctrlPainter::fill(const RECT& r, COLORREF colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc_, &r, brush);
  DeleteObject(brush);
}

void CommctrlPainter::frame(const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc_, &r, brush);
  DeleteObject(brush);
}

void CommctrlPainter::horizontalLine(int x0, int x1, int y, COLORREF colour) {
  fill(RECT{x0, y, x1, y + 1}, colour);
}

void CommctrlPainter::verticalLine(int x, int y0, int y1, COLORREF colour) {
  fill(RECT{x, y0, x + 1, y1}, colour);
}

void CommctrlPainter::focusFrame(const RECT& r) { DrawFocusRect(dc_, &r); }

void CommctrlPainter::text(const RECT& r, std::u16string_view text, UINT format, COLORREF colour) {
  if (text.empty() || r.right <= r.left) return;
  COLORREF old = SetTextColor(dc_, colour);
  RECT box = r;
  DrawTextW(dc_, text.data(), static_cast<int>(text.size()), &box, format | DT_NOPREFIX);
  SetTextColor(dc_, old);
}

int CommctrlPainter::textWidth(std::u16string_view text) {
  if (text.empty()) return 0;
  SIZE size{};
  GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int CommctrlPainter::lineHeight() {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  return metrics.tmHeight;
}

void CommctrlPainter::arrow(const RECT& r, Arrow direction, COLORREF colour) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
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
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = SelectObject(dc_, brush), oldPen = SelectObject(dc_, pen);
  Polygon(dc_, points, 3);
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void CommctrlPainter::image(HIMAGELIST list, int index, int x, int y) {
  if (list) ImageList_Draw(list, index, dc_, x, y, ILD_TRANSPARENT);
}

}  // namespace platform::commctrl
