// What a view says to the controller, and how it reads the messages all
// views share: menu commands, the back key.
#pragma once

#include "platform/win32.h"
#include "shell/KVNavigationTable.h"

namespace kv {

// Posts WM_APP_NAVIGATE (event, argument) to the controller window.
void Navigate(NavEvent event, LPARAM argument = 0);
// Posts WM_APP_BACK (0, argument) to the controller window.
void Back(LPARAM argument = 0);
// Enables or greys soft key `index` (0 the left one) of a menu bar.
void EnableSoftKey(HWND menuBar, int index, bool enabled);

// Menu commands are acted on only with a high word of 0.
inline bool IsMenuCommand(WPARAM wParam) { return HIWORD(wParam) == 0; }
inline UINT CommandId(WPARAM wParam) { return LOWORD(wParam); }

// The back key: a hot key of Escape with the key-up modifier.
inline bool IsBackKey(UINT message, LPARAM lParam) {
  return message == WM_HOTKEY && HIWORD(lParam) == VK_ESCAPE && (LOWORD(lParam) & MOD_KEYUP) != 0;
}

inline bool IsShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

}  // namespace kv
