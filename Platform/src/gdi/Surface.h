// A 32-bit pixel surface (0x00RRGGBB) that windows, bitmaps and the screen
// draw into. Drawing and reading lock it, so that another thread can
// compose the screen while a window paints.
#pragma once

#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace platform::gdi {

class Surface {
 public:
  // Black: cairo hands out a new image surface cleared, so its pages are
  // only touched once something draws there (a window sized again before
  // its first paint never touches its first surface).
  Surface(int width, int height);
  // Wraps pixels owned elsewhere (DIB sections keep their own memory).
  Surface(int width, int height, std::uint32_t* pixels, int strideBytes);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  cairo_surface_t* cairo() const { return surface_; }
  std::recursive_mutex& mutex() { return mutex_; }

  // Direct pixel access; call under the lock, then markDirty.
  std::uint32_t* row(int y) {
    return reinterpret_cast<std::uint32_t*>(pixels_ + static_cast<std::ptrdiff_t>(y) * strideBytes_);
  }
  int strideBytes() const { return strideBytes_; }
  void flush();
  void markDirty();
  // Makes its pixels' memory present in one call the first time, before a
  // first paint that would otherwise fault it in page by page.
  void prepareFirstPaint();

  std::uint32_t pixel(int x, int y);
  void fill(std::uint32_t rgb);
  // Bumped on every change; the display presents when it moved.
  unsigned generation() const { return generation_; }
  void touch() { ++generation_; }

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  // An image surface keeps its pixels and stride for its life.
  unsigned char* pixels_;
  int strideBytes_;
  std::recursive_mutex mutex_;
  unsigned generation_ = 0;
  std::atomic<bool> prepared_{false};
};

using SurfacePtr = std::shared_ptr<Surface>;

}  // namespace platform::gdi
