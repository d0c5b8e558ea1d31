// Static text controls outside a form: a label of a string-table text of
// the program, or of a text of its own.
#pragma once

#include "platform/win32.h"

class KVLabel {
 public:
  // `place` holds the left, the top, the width and the height.
  static HWND Create(HWND parent, UINT textId, const RECT& place = {});
  static HWND CreateWithText(HWND parent, const char16_t* text, const RECT& place = {});
};
