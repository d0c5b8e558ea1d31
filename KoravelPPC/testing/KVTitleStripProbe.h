// Tests only: where a window's title strip was drawn, read back from the
// window's surface.
#pragma once

#include <gtest/gtest.h>

#include "platform/win32.h"

namespace kv_test {

// Passes when the first client row inked across nine tenths of the width
// or more (the separator) is `separatorY`, the title's ink lies above it
// with a blank row between, and the three rows under it are blank.
inline ::testing::AssertionResult TitleStripAt(HWND window, int separatorY) {
  RECT client{};
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  auto inked = [&](int y) {
    int count = 0;
    for (int x = client.left; x < client.right; ++x) count += GetPixel(dc, x, y) != RGB(255, 255, 255);
    return count;
  };
  const int width = client.right - client.left;
  int separator = -1;
  int lastInkAbove = -1;
  for (int y = 0; y <= separatorY + 3 && separator < 0; ++y) {
    const int count = inked(y);
    if (count * 10 >= width * 9) separator = y;
    else if (count > 0) lastInkAbove = y;
  }
  const bool blankBelow = separator >= 0 && inked(separator + 1) == 0 && inked(separator + 2) == 0 &&
                          inked(separator + 3) == 0;
  ReleaseDC(window, dc);
  if (separator != separatorY)
    return ::testing::AssertionFailure() << "the separator is at " << separator << ", not " << separatorY;
  if (lastInkAbove < 0) return ::testing::AssertionFailure() << "no title above the separator";
  if (lastInkAbove >= separator - 1) return ::testing::AssertionFailure() << "the title touches its separator";
  if (!blankBelow) return ::testing::AssertionFailure() << "the title reaches below its separator";
  return ::testing::AssertionSuccess();
}

}  // namespace kv_test
