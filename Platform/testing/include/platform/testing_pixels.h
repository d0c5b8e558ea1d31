// Counting a window's pixels in tests. Pixels are read from the window's
// own surface, in its client coordinates (the whole screen would be
// composed anew for every pixel asked of it). Not for application code.
#pragma once

#include "platform/win32.h"

namespace platform::testing {

// Pixels of `area` that are (`equal`) or are not the colour, counted up to
// `wanted`.
inline int CountPixels(HWND window, const RECT& area, COLORREF colour, bool equal, int wanted) {
  HDC dc = GetDC(window);
  int count = 0;
  for (int y = area.top; y < area.bottom && count < wanted; ++y)
    for (int x = area.left; x < area.right && count < wanted; ++x)
      if ((GetPixel(dc, x, y) == colour) == equal) ++count;
  ReleaseDC(window, dc);
  return count;
}

}  // namespace platform::testing
