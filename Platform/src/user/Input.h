// Stylus and key input entering the window manager: from the display
// backend or the headless driver. Each event goes to the queue of the thread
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
// The screen's window was closed: WM_CLOSE to the front window. With none
// (a program between windows, or already in its exit) or a modal box in
// front, the process is asked to end as by SIGTERM, so that a program's
// saving exit runs, or goes on.
void InjectClose();
// While the stylus is down: its further moves and its lift post nothing
// (a tap and hold that was recognised has used the stroke up).
void EndStylusStroke();
// The key (and whether Shift goes with it) that types `c`: letters, digits,
// space and ". - ,". False for characters that have no key.
bool KeyOfCharacter(char16_t c, UINT& key, bool& shift);
// Runs `call` on the thread that owns the window, inside its message loop.
bool RunOnWindowThread(HWND window, std::function<void()> call);

}  // namespace platform::user
