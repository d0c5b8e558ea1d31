// Widths of texts as a window would draw them: in its default font, or in
// a font chosen for it; a text cut to a width.
#pragma once

#include <string>

#include "platform/win32.h"

class KVTextExtent {
 public:
  // In the font selected into `dc`.
  static int Width(HDC dc, const std::u16string& text);
  // In `font` (the default font when null) on the screen's context of `window`.
  static int Width(HWND window, HFONT font, const std::u16string& text);
  // The text as it fits `width` in the font of `dc`: whole, or as many of
  // its first characters as fit with "...", or failing that as many as fit.
  static std::u16string FitWithEllipsis(HDC dc, const std::u16string& text, int width);
  // The text as it fits `width` in the font of `window`: whole, or cut and
  // ended with "...".
  static std::u16string Fitted(HWND window, const std::u16string& text, int width);
};
