/*
 * Rectangle arithmetic and a region kept as a list of rectangles that are never empty and never
 * overlap. Intersecting and subtracting build a new list from the pieces that survive, and adding
 * is built on subtracting. Right and bottom edges are exclusive throughout.
 */
#include "gdi/Region.h"

#include <algorithm>

namespace platform::gdi {

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that miss each other would give inverted edges here; callers get the zero rectangle
  // instead.
  if (IsEmptyRect(r)) return RECT{0, 0, 0, 0};
  return r;
}

RECT UnionRects(const RECT& a, const RECT& b) {
  // An empty side is ignored rather than merged, which lets bounds() start from the zero rectangle
  // without pulling the result towards the origin.
  if (IsEmptyRect(a)) return b;
  if (IsEmptyRect(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

RECT OffsetRectBy(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

Region::Region(const RECT& r) {
  if (!IsEmptyRect(r)) rects_.push_back(r);
}

RECT Region::bounds() const {
  RECT b{0, 0, 0, 0};
  for (const RECT& r : rects_) b = UnionRects(b, r);
  return b;
}

bool Region::contains(int x, int y) const {
  for (const RECT& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

void Region::intersect(const RECT& clip) {
  std::vector<RECT> kept;
  for (const RECT& r : rects_) {
    RECT i = IntersectRects(r, clip);
    if (!IsEmptyRect(i)) kept.push_back(i);
  }
  rects_ = std::move(kept);
}

// Cutting (2,3,5,6) out of (0,0,10,10) leaves (0,0,10,3) above, (0,6,10,10) below, (0,3,2,6) left
// and (5,3,10,6) right. The side pieces span only the hole's rows, so no two pieces overlap.
void Region::subtract(const RECT& hole) {
  std::vector<RECT> kept;
  for (const RECT& r : rects_) {
    RECT i = IntersectRects(r, hole);
    if (IsEmptyRect(i)) {
      kept.push_back(r);
      continue;
    }
    // Up to four pieces: above, below, left and right of the hole.
    if (r.top < i.top) kept.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) kept.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) kept.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) kept.push_back(RECT{i.right, i.top, r.right, i.bottom});
  }
  rects_ = std::move(kept);
}

void Region::add(const RECT& r) {
  if (IsEmptyRect(r)) return;
  // Carving the new area out first keeps the list free of overlaps.
  subtract(r);
  rects_.push_back(r);
}

void Region::offset(int dx, int dy) {
  for (RECT& r : rects_) r = OffsetRectBy(r, dx, dy);
}

}  // namespace platform::gdi
