// The title strip at the top of a view: the bold title text and the
// one-pixel separator line under it.
#pragma once

#include "platform/win32.h"
#include "screens/KVLayout.h"

// Where a view draws the line under its title.
enum class KVSeparator {
  kNone,
  kAt20,        // y 20 on every screen
  kAt25,        // y 25 on every screen
  kAt20Or28,    // 20, 28 on a high-resolution screen
  kAt20Or32,    // 20, 32 on a high-resolution screen (20 times 1.6)
  kAt20Or32Or28,  // as kAt20Or32, and 28 on a square screen (20 times 1.4)
  kAtScaled20,  // s(20)
  kAt20Or32SquareAt28,  // 20; 32 on a high-resolution screen, 28 on a square one
};

class KVTitleStrip {
 public:
  // The separator's y for the rule; -1 for none.
  static int SeparatorY(const KVLayout& layout, KVSeparator rule);

  // The title from the string table, or a text, in bold two pixels in from
  // the left, in the caption colour unless another is set; one too wide
  // for the strip ends in "...".
  static void Paint(HWND window, HDC dc, UINT stringId);
  static void PaintText(HWND window, HDC dc, const WCHAR* text);
  // The same, cut with "..." in the title's font to end by `right`.
  static void PaintTextBefore(HWND window, HDC dc, const WCHAR* text, int right);
  // The strip's height for the font selected into `dc`.
  static int Height(HDC dc);
  // 0 for the caption colour.
  static void SetColour(COLORREF colour);
  // A line with the current pen across `area` at `y`.
  static void PaintSeparator(HDC dc, const RECT& area, int y);
  // Title and separator; a separatorY below 0 draws no line.
  static void PaintWithSeparator(HWND window, HDC dc, UINT stringId, const RECT& area,
                                 int separatorY);
};
