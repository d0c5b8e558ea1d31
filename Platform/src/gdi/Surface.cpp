/*
 * Owns a cairo image surface and gives direct access to its pixels beside cairo's own drawing.
 * Direct access follows a fixed order: lock, flush so that cairo's pending work reaches memory,
 * touch the rows, then mark dirty. Marking dirty also moves the generation counter, by which a
 * change is noticed.
 */
#include "gdi/Surface.h"

#include <sys/mman.h>

#include <algorithm>

#include "platform/memory_pages.h"

namespace platform::gdi {

// Sizes below 1 are raised to 1, so a 0 by 0 request still gets one pixel.
Surface::Surface(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_)),
      pixels_(cairo_image_surface_get_data(surface_)),
      strideBytes_(cairo_image_surface_get_stride(surface_)) {}

Surface::Surface(int width, int height, std::uint32_t* pixels, int strideBytes)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                   CAIRO_FORMAT_RGB24, width, height,
                                                   strideBytes)),
      pixels_(cairo_image_surface_get_data(surface_)),
      strideBytes_(cairo_image_surface_get_stride(surface_)) {}

// This releases the cairo surface only; pixels passed in by the wrapping constructor stay with
// their owner, who must keep them until then.
Surface::~Surface() { cairo_surface_destroy(surface_); }

void Surface::flush() { cairo_surface_flush(surface_); }

void Surface::prepareFirstPaint() {
  // The atomic exchange lets exactly one caller go on, even when two threads arrive together.
  if (prepared_.exchange(true)) return;
  const auto page = static_cast<std::uintptr_t>(platform::PageSize());
  const auto start = reinterpret_cast<std::uintptr_t>(pixels_);
  const std::uintptr_t end = start + static_cast<std::uintptr_t>(strideBytes_) * static_cast<std::uintptr_t>(height_);
  // Start rounds up and end rounds down to a page: with 4096-byte pages, pixels from 5000 to 20000
  // give 8192 to 16384, two pages.
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t last = end / page * page;
  // The pages wholly inside the pixels; a kernel without it leaves the faults.
#ifdef MADV_POPULATE_WRITE
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
}

void Surface::markDirty() {
  cairo_surface_mark_dirty(surface_);
  touch();
}

std::uint32_t Surface::pixel(int x, int y) {
  std::lock_guard lock(mutex_);
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  flush();
  // The top byte is unused in this format, so it is masked off.
  return row(y)[x] & 0x00FFFFFF;
}

void Surface::fill(std::uint32_t rgb) {
  std::lock_guard lock(mutex_);
  flush();
  for (int y = 0; y < height_; ++y) std::fill_n(row(y), width_, rgb);
  markDirty();
}

}  // namespace platform::gdi
