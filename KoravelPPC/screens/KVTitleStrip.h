// The title strip at the top of a view: the bold title text and the
// one-pixel separator line under it.
#pragma once

#include "platform/win32.h"
#include "screens/KVLayout.h"

class KVTitleStrip {
 public:
  // Where most views draw the separator: y 20, 32 on a high-resolution screen.
  static int DefaultSeparatorY(const KVLayout& layout) { return layout.Pick(20, 32); }

  // The title from the string table, drawn by the UI helper.
  static void Paint(HWND window, HDC dc, UINT stringId);
  static void PaintText(HWND window, HDC dc, const WCHAR* text);
  // A line with the current pen across `area` at `y`.
  static void PaintSeparator(HDC dc, const RECT& area, int y);
  // Title and separator; a separatorY below 0 draws no line.
  static void PaintWithSeparator(HWND window, HDC dc, UINT stringId, const RECT& area,
                                 int separatorY);
};
