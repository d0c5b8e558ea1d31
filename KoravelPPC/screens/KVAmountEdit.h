// An edit for an amount, in the numbers input mode. With decimals it takes
// digits, one point with at most that many digits after it and a leading
// minus sign; without, digits alone. Other typed characters are dropped; a
// typed character replaces the selection.
// However the focus arrives (a tap, Tab, the arrows, the view's opening), an
// edit that holds only a zero ("0", "0.00") has it selected, so typing
// replaces it.
#pragma once

#include <string>

#include "platform/win32.h"

class KVAmountEdit {
 public:
  // A bordered, scrolling edit on `parent`, not placed yet.
  static HWND Create(HINSTANCE instance, HWND parent, int decimals);
  // Gives an edit of another kind that holds a count the same selection of
  // its lone zero.
  static void SelectLoneZeroOnFocus(HWND edit);
  // Whether `c`, typed with the caret at `caret`, may enter an edit of
  // `decimals` decimals holding `text`; control characters always may.
  static bool Accepts(const std::u16string& text, int caret, char16_t c, int decimals);
  // The same for an edit of no decimals: digits and backspace.
  static bool AcceptsDigit(char16_t c);
  // A zero in any form: "0", "00", "0.00", "-0", ".0".
  static bool IsLoneZero(const std::u16string& text);
};
