/*
 * Draws the basic parts of controls on a device context: fills, frames, text, marks, arrows and
 * pictures. A painter selects its font and transparent text background when built and puts the old
 * ones back when destroyed, so the context and the font must outlive it. In between, a method that
 * selects a pen, brush or text colour restores the previous one before it returns, so calls can
 * come in any order.
 */
#include "controls/ControlPainter.h"

#include <algorithm>

namespace platform::controls {

ControlPainter::ControlPainter(HDC dc, HFONT font)
    : dc_(dc), previousFont_(SelectObject(dc, font)), previousMode_(SetBkMode(dc, TRANSPARENT)) {}

ControlPainter::~ControlPainter() {
  SetBkMode(dc_, previousMode_);
  SelectObject(dc_, previousFont_);
}

void ControlPainter::fill(const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc_, &r, brush);
  DeleteObject(brush);
}

// The brush remains the caller's and is not deleted here. A null brush paints nothing.
void ControlPainter::fill(const RECT& r, HBRUSH brush) {
  if (brush) FillRect(dc_, &r, brush);
}

void ControlPainter::frame(const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc_, &r, brush);
  DeleteObject(brush);
}

void ControlPainter::line(int x0, int y0, int x1, int y1, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc_, pen);
  MoveToEx(dc_, x0, y0, nullptr);
  // LineTo leaves out the end point, so the pixel at x1, y1 is not drawn.
  LineTo(dc_, x1, y1);
  SelectObject(dc_, old);
  DeleteObject(pen);
}

void ControlPainter::focusFrame(const RECT& r) { DrawFocusRect(dc_, &r); }

void ControlPainter::text(const RECT& r, std::u16string_view text, UINT format, COLORREF colour) {
  COLORREF old = SetTextColor(dc_, colour);
  // DrawTextW takes a rectangle it may change, so it gets a copy. DT_NOPREFIX keeps an ampersand
  // as a plain character.
  RECT box = r;
  DrawTextW(dc_, text.data(), static_cast<int>(text.size()), &box, format | DT_NOPREFIX);
  SetTextColor(dc_, old);
}

void ControlPainter::textAt(int x, int y, std::u16string_view text, COLORREF colour) {
  COLORREF old = SetTextColor(dc_, colour);
  ExtTextOutW(dc_, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
  SetTextColor(dc_, old);
}

int ControlPainter::textWidth(std::u16string_view text) {
  if (text.empty()) return 0;
  SIZE size{};
  GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int ControlPainter::lineHeight() {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  return metrics.tmHeight;
}

void ControlPainter::checkMark(const RECT& box, COLORREF colour) {
  int w = box.right - box.left, h = box.bottom - box.top;
  HPEN pen = CreatePen(PS_SOLID, std::max(1, w / 7), colour);
  HGDIOBJ old = SelectObject(dc_, pen);
  // Short stroke down, long stroke up. In a box 14 pixels square the pen is 2 wide and the points
  // lie at (2, 7), (5, 10) and (11, 3) from the corner.
  POINT points[3] = {{box.left + w / 5, box.top + h / 2},
                     {box.left + w * 2 / 5, box.top + h * 3 / 4},
                     {box.left + w * 4 / 5, box.top + h / 4}};
  Polyline(dc_, points, 3);
  SelectObject(dc_, old);
  DeleteObject(pen);
}

void ControlPainter::polygon(const POINT* points, int count, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  // The outline has the fill's colour, so the shape looks solid up to its edge.
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = SelectObject(dc_, brush), oldPen = SelectObject(dc_, pen);
  Polygon(dc_, points, count);
  // The old objects go back first, because a pen or brush must not be deleted while it is
  // selected.
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

namespace {
void Triangle(ControlPainter& painter, const RECT& r, COLORREF colour, bool down) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // A quarter of the shorter side, but at least 2, so that a tiny button still shows an arrow. For
  // 13 by 20 half is 3 and dy is 1: a down arrow has its base at cy - 1 and its tip at cy + 2, an
  // up arrow the mirror image.
  int half = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
  int dy = down ? half / 2 : -half / 2;
  POINT points[3] = {{cx - half, cy - dy}, {cx + half, cy - dy}, {cx, cy + dy + (down ? 1 : -1)}};
  painter.polygon(points, 3, colour);
}
}  // namespace

void ControlPainter::downArrow(const RECT& r, COLORREF colour) { Triangle(*this, r, colour, true); }
void ControlPainter::upArrow(const RECT& r, COLORREF colour) { Triangle(*this, r, colour, false); }

void ControlPainter::ellipse(const RECT& r, COLORREF fillColour, COLORREF outline) {
  HBRUSH brush = CreateSolidBrush(fillColour);
  HPEN pen = CreatePen(PS_SOLID, 1, outline);
  HGDIOBJ oldBrush = SelectObject(dc_, brush), oldPen = SelectObject(dc_, pen);
  Ellipse(dc_, r.left, r.top, r.right, r.bottom);
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void ControlPainter::drawIcon(const RECT& r, HICON icon) {
  // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size.
  if (icon) DrawIconEx(dc_, r.left, r.top, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

void ControlPainter::drawBitmap(const RECT& r, HBITMAP bitmap) {
  if (!bitmap) return;
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  HDC source = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(source, bitmap);
  // Copies the bitmap at its own size from the rectangle's top left corner, with no scaling.
  BitBlt(dc_, r.left, r.top, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace platform::controls
