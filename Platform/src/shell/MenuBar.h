// The soft-key bar and the routing of the soft keys to the bar of the
// active window.
#pragma once

#include "platform/shell.h"

namespace platform::shell {

int MenuBarHeight();
void RegisterMenuBarClass();
// The bar that the soft keys of the active window work, or null.
HWND MenuBarForActiveWindow();
// Presses soft key 0 (left) or 1 (right) of the bar.
void PressSoftKeyOf(HWND bar, int index);

}  // namespace platform::shell
