// Pop-up menus on screen: a window per open level, the stylus captured
// while any is open, submenus beside their item; a level taller than the
// screen scrolls its items between two strips.
#pragma once

#include <functional>

#include "platform/shell.h"

namespace platform::shell {

// Called once when the menu closes: the command chosen, or 0.
using MenuEnded = std::function<void(UINT command)>;

// Opens the menu at the screen point, aligned by the TPM_* flags.
HWND OpenPopupMenu(HMENU menu, HWND owner, POINT at, UINT flags, MenuEnded ended);
// The deepest open menu level, or null.
HWND OpenMenuLevel();
// Closes every open level without a choice.
void DismissMenus();
void RegisterPopupMenuClass();

}  // namespace platform::shell
