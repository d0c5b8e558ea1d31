// Fonts made for one control: set on it and returned, for the caller to
// own and delete once the control is gone.
#pragma once

#include "platform/win32.h"

class KVControlFont {
 public:
  // The font made from `font` and set on the control; null when none.
  static HFONT Apply(const LOGFONTW& font, HWND control);
  // A semi-bold serif of 16 by 8 pixels at 96 DPI, scaled with the DPI.
  static HFONT ApplySerif(HWND control);
};
