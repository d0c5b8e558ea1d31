// The screen as the user sees it: the desktop, the task bar, the top-level
// windows back to front and, over everything, the busy cursor.
#pragma once

#include <string>

#include "gdi/Surface.h"

namespace platform::user {

void ComposeScreen(gdi::Surface& screen);
// The composed screen at the current size as the bytes of a PNG file;
// empty when it cannot be encoded.
std::string ScreenPng();
// Changes whenever the composed screen may look different.
unsigned long long ScreenVersion();
bool BusyCursorShown();
// True while one of the program's top-level windows is on the screen.
bool AnyWindowShown();
// Changes whenever one of the program's windows is brought to the front
// (activated, or asked to the foreground while active already).
unsigned long long ForegroundCount();

}  // namespace platform::user
