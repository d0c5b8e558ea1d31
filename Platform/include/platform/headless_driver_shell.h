// The headless driver's control of the shell. Not for application code.
#pragma once

#include "platform/types.h"

namespace platform::testing {

// The next SHRecognizeGesture answers this at once (GN_CONTEXTMENU for a
// tap and hold). Without a script it follows the stylus: a Tap answers 0,
// a PointerDown held there answers GN_CONTEXTMENU after the hold time.
void ScriptGesture(DWORD result);

}  // namespace platform::testing
