// Texts between the model and the windows: conversions between the system
// code page and UTF-16, window texts and short dates, all returned whole.
#pragma once

#include <string>

#include "platform/win32.h"

namespace kv {

// Narrow (system code page) to UTF-16; empty for null.
std::u16string Wide(const char* text);
// UTF-16 to narrow; empty for null.
std::string Narrow(const WCHAR* text);
inline std::string Narrow(const std::u16string& text) { return Narrow(text.c_str()); }
// The text in the system code page; false (and `narrow` empty) when a
// character has no form there.
bool ToCodePage(const std::u16string& text, std::string* narrow);
// A window's text, at most `maxChars` characters.
std::u16string WindowText(HWND window, int maxChars = 255);
// "month/day", with "/yy" (the year's last two digits) when `showYear`.
std::u16string ShortDate(int day, int month, int year, bool showYear);

}  // namespace kv
