// The screen as the user sees it: the desktop, the task bar, the top-level
// windows back to front and, over everything, the busy cursor.
#pragma once

#include "gdi/Surface.h"

namespace platform::user {

void ComposeScreen(gdi::Surface& screen);
// Changes whenever the composed screen may look different.
unsigned long long ScreenVersion();
bool BusyCursorShown();

}  // namespace platform::user
