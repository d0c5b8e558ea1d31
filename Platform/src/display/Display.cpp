/*
 * Picks the display backend once per process and keeps its name, which stays "headless" unless SDL
 * was both wanted and opened.
 */
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "display/DisplayHooks.h"
#include "display/SdlDisplay.h"

namespace platform::display {
namespace {

const char* gName = "headless";

bool WantsSdl() {
  const char* chosen = std::getenv("KORAVEL_DISPLAY");
  // An empty value counts as unset; any other value than "sdl" means headless.
  if (chosen && *chosen) return std::strcmp(chosen, "sdl") == 0;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

void EnsureDisplayStarted() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (WantsSdl() && StartSdlDisplay()) gName = "sdl";
  });
}

const char* DisplayName() { return gName; }

}  // namespace platform::display
