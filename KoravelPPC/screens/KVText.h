// Texts between the model and the windows: the UI helper's conversions and
// amount texts taken over whole, so that no caller frees a buffer itself.
#pragma once

#include <string>

#include "platform/win32.h"

namespace kv {

// Takes over a buffer the UI helper made with new[]; empty for null.
std::u16string TakeWide(WCHAR* text);
// Narrow (system code page) to UTF-16; empty for null.
std::u16string Wide(const char* text);
// UTF-16 to narrow; empty for null.
std::string Narrow(const WCHAR* text);
inline std::string Narrow(const std::u16string& text) { return Narrow(text.c_str()); }
// A window's text, at most `maxChars` characters.
std::u16string WindowText(HWND window, int maxChars = 255);

}  // namespace kv
