// Stylus and key input entering the window manager: from the display
// backend or the test driver. Each event goes to the queue of the thread
// that owns its target and becomes messages there.
#pragma once

#include <functional>

#include "platform/user.h"

namespace platform::user {

void InjectPointerDown(POINT screen);
void InjectPointerMove(POINT screen);
void InjectPointerUp(POINT screen);
void InjectKeyDown(UINT key);
void InjectKeyUp(UINT key);
void InjectChar(WCHAR c);
// While the stylus is down: its further moves and its lift post nothing
// (a tap and hold that was recognised has used the stroke up).
void EndStylusStroke();
// The key (and whether Shift goes with it) that types `c`: letters, digits,
// space and ". - ,". False for characters that have no key.
bool KeyOfCharacter(char16_t c, UINT& key, bool& shift);
// Runs `call` on the thread that owns the window, inside its message loop.
bool RunOnWindowThread(HWND window, std::function<void()> call);

}  // namespace platform::user
