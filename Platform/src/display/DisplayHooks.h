// Starting the display backend that KORAVEL_DISPLAY chooses ("headless"
// or "sdl"; without it, sdl when a display is available).
#pragma once

namespace platform::display {

void EnsureDisplayStarted();
// The backend in use: "headless" or "sdl".
const char* DisplayName();

}  // namespace platform::display
