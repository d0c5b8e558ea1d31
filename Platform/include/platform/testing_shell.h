// The test driver's control of the shell. Not for application code.
#pragma once

#include "platform/types.h"

namespace platform::testing {

// The next SHRecognizeGesture answers this at once (GN_CONTEXTMENU for a
// tap and hold). Without a script, taps of the headless display are lifted
// at once, so recognition answers 0.
void ScriptGesture(DWORD result);

}  // namespace platform::testing
