// The on-screen keyboard over the bottom of the screen, above the soft-key
// bar, and the visible desktop it leaves.
#pragma once

#include "platform/shell.h"
#include "shell/InputPanelLayout.h"

namespace platform::shell {

bool InputPanelOpen();
// Opens or closes the panel; every top-level window hears of a change.
void SetInputPanelOpen(bool open);
RECT InputPanelRect();
RECT VisibleDesktop();
void RegisterInputPanelClass();
// Told of each window that takes the focus: an edit brings up its board.
void InputPanelFollowsFocus(HWND focus);
InputPanelLayout::Board InputPanelBoard();

}  // namespace platform::shell
