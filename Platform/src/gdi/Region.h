// A set of pixels as non-overlapping rectangles; clipping of device contexts.
#pragma once

#include <vector>

#include "platform/types.h"

namespace platform::gdi {

bool IsEmptyRect(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);
RECT UnionRects(const RECT& a, const RECT& b);
RECT OffsetRectBy(const RECT& r, int dx, int dy);

// Each pixel of the region lies in exactly one rectangle, so a caller that walks rects() visits it
// once.
class Region {
 public:
  Region() = default;
  // An empty rectangle gives an empty region.
  explicit Region(const RECT& r);

  // The reference is to the live list; changing the region can invalidate iterators into it.
  const std::vector<RECT>& rects() const { return rects_; }
  bool empty() const { return rects_.empty(); }
  RECT bounds() const;
  bool contains(int x, int y) const;

  void intersect(const RECT& r);
  void subtract(const RECT& r);
  void add(const RECT& r);
  void offset(int dx, int dy);

 private:
  std::vector<RECT> rects_;
};

}  // namespace platform::gdi
