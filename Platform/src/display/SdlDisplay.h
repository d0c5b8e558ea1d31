// The SDL backend: one thread owns SDL, shows the composed screen at an
// integer zoom while the program has a window on it (SdlWindowPolicy), and
// turns pointer and key events into stylus taps and keys.
#pragma once

namespace platform::display {

// False when SDL cannot open a window (the caller stays headless).
bool StartSdlDisplay();

}  // namespace platform::display
