/*
 * Decides which screen size and resolution apply. A screen set by the program wins over the
 * environment, and the struct's defaults serve when neither gives a valid one. The environment is
 * read again at each query, and one mutex guards the override.
 */
#include "gdi/ScreenConfig.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::gdi {
namespace {

std::mutex& ScreenMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<ScreenConfig>& Override() {
  static std::optional<ScreenConfig> screen;
  return screen;
}

}  // namespace

std::optional<ScreenConfig> ParseScreenConfig(const std::string& text) {
  int w = 0, h = 0, dpi = 96;
  char tail = 0;
  // The trailing %c catches leftover text: "240x320" fills 2 fields and "240x320@96" fills 3, but
  // "240x320@96x" fills 4 and is refused.
  int fields = std::sscanf(text.c_str(), "%dx%d@%d%c", &w, &h, &dpi, &tail);
  bool namesDpi = text.find('@') != std::string::npos;
  if (fields != (namesDpi ? 3 : 2)) return std::nullopt;
  if (w < 16 || h < 16 || w > 4096 || h > 4096 || dpi < 48 || dpi > 600) return std::nullopt;
  return ScreenConfig{w, h, dpi};
}

ScreenConfig CurrentScreen() {
  std::lock_guard lock(ScreenMutex());
  if (Override()) return *Override();
  const char* env = std::getenv("KORAVEL_SCREEN");
  if (env) {
    if (auto parsed = ParseScreenConfig(env)) return *parsed;
  }
  return ScreenConfig{};
}

void SetCurrentScreen(const ScreenConfig& screen) {
  std::lock_guard lock(ScreenMutex());
  Override() = screen;
}

void ResetCurrentScreen() {
  std::lock_guard lock(ScreenMutex());
  Override().reset();
}

int TaskBarHeight() { return Scaled(26); }

// Integer division drops the fraction: 26 at 120 DPI gives 3120 / 96 = 32.
int Scaled(int pixelsAt96) { return pixelsAt96 * CurrentScreen().dpi / 96; }

}  // namespace platform::gdi
