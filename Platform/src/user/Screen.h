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

}  // namespace platform::user
