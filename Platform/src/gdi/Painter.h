// Every pixel the layer draws goes through here: fills, lines, shapes,
// text and blits on one surface, clipped to a region in surface pixels.
// Shapes are drawn without anti-aliasing; text in grey anti-aliasing.
#pragma once

#include <mutex>
#include <vector>

#include "gdi/FontFace.h"
#include "gdi/Region.h"
#include "gdi/Surface.h"

namespace platform::gdi {

class Painter {
 public:
  Painter(Surface& surface, const Region& clip);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void fillRect(const RECT& r, std::uint32_t pixel);
  void invertRect(const RECT& r);
  // Inverts every other pixel of the rectangle's outline.
  void invertDottedFrame(const RECT& r);
  void setPixel(int x, int y, std::uint32_t pixel);
  // A line from (x0, y0) up to but not including (x1, y1).
  void line(int x0, int y0, int x1, int y1, int width, std::uint32_t pixel);
  void fillPolygon(const std::vector<POINT>& points, std::uint32_t pixel);
  void ellipse(const RECT& box, bool fill, std::uint32_t fillPixel, bool outline,
               std::uint32_t outlinePixel, int penWidth);
  void pie(const RECT& box, double startAngle, double endAngle, bool fill, std::uint32_t fillPixel,
           bool outline, std::uint32_t outlinePixel, int penWidth);
  // Text with its cell's top-left corner at (x, y) before any rotation.
  void text(const FontFace& font, const TextRun& run, int x, int y, std::uint32_t pixel);

  // Ternary raster operation of the source, the pattern colour and the
  // destination; source may be null for operations without one.
  void blit(const RECT& dest, Surface* source, int sourceX, int sourceY, DWORD rop,
            std::uint32_t pattern);
  void stretch(const RECT& dest, Surface& source, const RECT& sourceRect, DWORD rop);
  void transparent(const RECT& dest, Surface& source, const RECT& sourceRect,
                   std::uint32_t key);

 private:
  cairo_t* cairoContext(std::uint32_t pixel);
  void endCairo(cairo_t* cr);
  template <class F>
  void forEachClipped(const RECT& r, F&& f);

  Surface& surface_;
  Region clip_;
  std::unique_lock<std::recursive_mutex> lock_;
  bool dirty_ = false;
};

}  // namespace platform::gdi
