// The headless driver's control of the shell. Not for application code.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform::headless {

// The next SHRecognizeGesture answers this at once (GN_CONTEXTMENU for a
// tap and hold). Without a script it follows the stylus: a Tap answers 0,
// a PointerDown held there answers GN_CONTEXTMENU after the hold time.
void ScriptGesture(DWORD result);

// Types `text` on the open input panel as a person does: a tap on each
// character's key ("\r" Enter, "\b" backspace), with the taps on Shift,
// "123" and "abc" that bring up its board first. False, at the first
// character, when the panel is closed or no board it can reach has the key.
bool TapInputPanelKeys(const std::u16string& text);

// The board the input panel shows.
enum class PanelBoard { kLetters, kCapitals, kSymbols, kNumbers };
PanelBoard InputPanelBoard();

}  // namespace platform::headless
