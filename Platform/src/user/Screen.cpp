/*
 * Builds a picture of the whole screen from the surfaces that the windows have drawn, and tells
 * cheaply whether that picture may have changed. ComposeScreen paints from back to front onto a
 * surface given by the caller, and ScreenPng wraps it to produce an encoded image. The window list
 * is shared with other threads, so it is read under the window manager's mutex, while the painting
 * itself is done without it.
 */
#include "user/Screen.h"

#include <cmath>

#include "gdi/GdiObjects.h"
#include "gdi/Painter.h"
#include "gdi/ScreenConfig.h"
#include "gdi/SystemColours.h"
#include "user/WindowManager.h"

namespace platform::user {
namespace {

void DrawTaskBar(gdi::Painter& painter, int width) {
  int bar = gdi::TaskBarHeight();
  painter.fillRect(RECT{0, 0, width, bar}, gdi::ToPixel(gdi::SystemColour(COLOR_ACTIVECAPTION)));
}

void DrawBusyCursor(gdi::Painter& painter, int width, int height) {
  int radius = gdi::Scaled(12), dot = gdi::Scaled(3);
  int cx = width / 2, cy = height / 2;
  // Eight dots, 45 degrees apart. As y grows downwards they run clockwise from the right: the
  // first four, from right to lower left, are black, the others grey.
  for (int i = 0; i < 8; ++i) {
    double angle = i * M_PI / 4;
    int x = cx + static_cast<int>(std::lround(radius * std::cos(angle)));
    int y = cy + static_cast<int>(std::lround(radius * std::sin(angle)));
    std::uint32_t shade = i < 4 ? 0x000000 : 0x808080;
    // Right and bottom are exclusive, so the extra 1 centres a dot of 2 * dot + 1 pixels on its
    // point.
    painter.ellipse(RECT{x - dot, y - dot, x + dot + 1, y + dot + 1}, true, shade, true, 0xFFFFFF, 1);
  }
}

}  // namespace

void ComposeScreen(gdi::Surface& screen) {
  auto& wm = WindowManager::Instance();
  std::vector<WindowPtr> order;
  {
    std::lock_guard lock(wm.mutex());
    // The list runs from front to back; walking it in reverse paints the front window last. The
    // collected pointers keep the windows alive after the lock is released.
    for (auto it = wm.topLevels.rbegin(); it != wm.topLevels.rend(); ++it) {
      WindowPtr w = wm.find(*it);
      if (w && (w->style & WS_VISIBLE) && w->surface) order.push_back(w);
    }
  }
  gdi::Region all(RECT{0, 0, screen.width(), screen.height()});
  gdi::Painter painter(screen, all);
  painter.fillRect(RECT{0, 0, screen.width(), screen.height()},
                   gdi::ToPixel(gdi::SystemColour(COLOR_BACKGROUND)));
  DrawTaskBar(painter, screen.width());
  for (const WindowPtr& w : order) {
    RECT r;
    gdi::SurfacePtr surface;
    {
      // Another thread may move the window or replace its surface meanwhile, so both are read
      // together under the lock. The copied pointer keeps the surface alive during the copying
      // that follows.
      std::lock_guard lock(wm.mutex());
      r = w->rect;
      surface = w->surface;
    }
    // Sized by the surface and not by the window's rectangle, so nothing is stretched when the two
    // differ.
    RECT target{r.left, r.top, r.left + surface->width(), r.top + surface->height()};
    painter.blit(target, surface.get(), 0, 0, SRCCOPY, 0);
  }
  if (BusyCursorShown()) DrawBusyCursor(painter, screen.width(), screen.height());
}

std::string ScreenPng() {
  gdi::ScreenConfig config = gdi::CurrentScreen();
  gdi::Surface screen(config.width, config.height);
  ComposeScreen(screen);
  std::lock_guard lock(screen.mutex());
  // Cairo must finish pending drawing before the pixels are read.
  screen.flush();
  std::string bytes;
  // Cairo delivers the file in pieces; closure is the string that gathers them.
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  // Pieces written before an error are dropped, so a caller never gets half a file.
  if (cairo_surface_write_to_png_stream(screen.cairo(), append, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
  return bytes;
}

unsigned long long ScreenVersion() {
  auto& wm = WindowManager::Instance();
  std::lock_guard lock(wm.mutex());
  unsigned long long version = wm.version();
  for (HWND top : wm.topLevels) {
    WindowPtr w = wm.find(top);
    // One surface generation counts as 1048576, which keeps drawing apart from small changes of
    // the manager's own version. A window that goes takes its share out of the sum, so compare two
    // results for being different, not for which is larger.
    if (w && w->surface) version += static_cast<unsigned long long>(w->surface->generation()) << 20;
  }
  return version;
}

bool AnyWindowShown() {
  auto& wm = WindowManager::Instance();
  std::lock_guard lock(wm.mutex());
  for (HWND top : wm.topLevels) {
    WindowPtr w = wm.find(top);
    // A visible window with an empty rectangle does not count, as it covers no pixel.
    if (w && !w->destroying && (w->style & WS_VISIBLE) && !gdi::IsEmptyRect(w->rect)) return true;
  }
  return false;
}

}  // namespace platform::user
