// The handheld's screen: size in pixels and resolution, from KORAVEL_SCREEN
// ("240x320@96" by default).
#pragma once

#include <optional>
#include <string>

namespace platform::gdi {

struct ScreenConfig {
  int width = 240;
  int height = 320;
  int dpi = 96;
  bool operator==(const ScreenConfig&) const = default;
};

std::optional<ScreenConfig> ParseScreenConfig(const std::string& text);
ScreenConfig CurrentScreen();
void SetCurrentScreen(const ScreenConfig& screen);
// Back to what KORAVEL_SCREEN says.
void ResetCurrentScreen();
// Height of the task bar across the top of the screen.
int TaskBarHeight();
// Pixels at the screen's resolution for a length given at 96 DPI.
int Scaled(int pixelsAt96);

}  // namespace platform::gdi
