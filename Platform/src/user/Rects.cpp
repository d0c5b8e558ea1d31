// Rectangle helpers.
#include "gdi/Region.h"
#include "platform/user.h"

using platform::gdi::IsEmptyRect;

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT to, const RECT* from) {
  if (!to || !from) return FALSE;
  *to = *from;
  return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  *rect = platform::gdi::OffsetRectBy(*rect, dx, dy);
  return TRUE;
}

// Each side moves by the full amount, so the width grows by twice dx; negative amounts shrink the
// rectangle and may turn it inside out.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->top -= dy;
  rect->right += dx;
  rect->bottom += dy;
  return TRUE;
}

// The result is written even when there is no overlap; FALSE then says that it is empty.
BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  *out = platform::gdi::IntersectRects(*a, *b);
  return IsEmptyRect(*out) ? FALSE : TRUE;
}

BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  *out = platform::gdi::UnionRects(*a, *b);
  // An empty union is stored as all zeros, whatever coordinates the helper gave it.
  if (IsEmptyRect(*out)) *out = RECT{0, 0, 0, 0};
  return IsEmptyRect(*out) ? FALSE : TRUE;
}

BOOL SubtractRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  platform::gdi::Region region(*a);
  region.subtract(*b);
  // Only a rectangular remainder is a result; otherwise the first is kept.
  *out = region.rects().size() == 1 ? region.rects()[0] : (region.empty() ? RECT{0, 0, 0, 0} : *a);
  // A remainder in several pieces may still tile one rectangle, which shows when the areas of the
  // pieces add up to that of their bounds. Taking {5,5,20,20} from {0,0,10,10} leaves 75 of 100,
  // so the first rectangle stays.
  if (region.rects().size() > 1) {
    RECT bounds = region.bounds();
    int area = 0;
    for (const RECT& r : region.rects()) area += (r.right - r.left) * (r.bottom - r.top);
    if (area == (bounds.right - bounds.left) * (bounds.bottom - bounds.top)) *out = bounds;
  }
  return IsEmptyRect(*out) ? FALSE : TRUE;
}

// A null pointer counts as an empty rectangle.
BOOL IsRectEmpty(const RECT* rect) { return !rect || IsEmptyRect(*rect) ? TRUE : FALSE; }

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT p) {
  if (!rect) return FALSE;
  // Left and top belong to the rectangle, right and bottom do not: from 0 to 10, x = 9 is inside
  // and x = 10 is outside.
  return p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}
