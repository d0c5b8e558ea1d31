/*
 * Draws shapes, text and copied pixels on one surface, limited to a clip region, while holding the
 * surface's lock for the painter's whole life. Fills, lines and copies write to the pixel rows
 * directly, through forEachClipped; polygons, ellipses, pies and text go through a cairo context
 * made by cairoContext and closed by endCairo. Cairo's pending work is flushed before rows are
 * touched, and the destructor tells the surface if pixels were changed.
 */
#include "gdi/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform::gdi {
namespace {

// Combines pattern, source and destination by the operation's index byte. The common operations
// have a shortcut; the loop handles the rest as a truth table, where bit i is the result for
// pattern i & 4, source i & 2 and destination i & 1. Index 0x5A has bits 1, 3, 4 and 6 set, which
// adds up to pattern ^ destination. The masks keep the top byte zero.
std::uint32_t RopPixel(std::uint8_t index, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  switch (index) {
    case 0xCC: return s;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x33: return ~s & 0xFFFFFF;
    case 0x55: return ~d & 0xFFFFFF;
    case 0xF0: return p;
    default: break;
  }
  std::uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((index >> i) & 1)) continue;
    std::uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    result |= term;
  }
  return result & 0xFFFFFF;
}

// A run of one pixel, sixteen bytes a store: a full repaint fills most of
// the screen several times over.
void FillRun(std::uint32_t* out, int count, std::uint32_t pixel) {
  using Quad = std::uint32_t __attribute__((vector_size(16)));
  const Quad quad = {pixel, pixel, pixel, pixel};
  int i = 0;
  // The memcpy lets out start at any pixel, as a vector store would need 16-byte alignment. A
  // count of 7 takes one block of four and three single pixels.
  for (; i + 4 <= count; i += 4) std::memcpy(out + i, &quad, sizeof quad);
  for (; i < count; ++i) out[i] = pixel;
}

// Pixels hold red in bits 16 to 23 and blue in the lowest byte, the reverse of a COLORREF.
void SetCairoColour(cairo_t* cr, std::uint32_t pixel) {
  cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0,
                       (pixel & 0xFF) / 255.0);
}

}  // namespace

Painter::Painter(Surface& surface, const Region& clip)
    : surface_(surface), clip_(clip), lock_(surface.mutex()) {
  // Drawing code indexes rows without further checks, so the clip must never reach past the
  // surface.
  clip_.intersect(RECT{0, 0, surface.width(), surface.height()});
  surface_.flush();
}

Painter::~Painter() {
  if (dirty_) surface_.markDirty();
}

// Calls f with each non-empty overlap of r and a clip rectangle. The callback may write only
// inside the rectangle it gets; anything worked out relative to r has to allow for a start in its
// middle.
template <class F>
void Painter::forEachClipped(const RECT& r, F&& f) {
  for (const RECT& c : clip_.rects()) {
    RECT i = IntersectRects(r, c);
    if (IsEmptyRect(i)) continue;
    f(i);
    dirty_ = true;
  }
}

void Painter::fillRect(const RECT& r, std::uint32_t pixel) {
  forEachClipped(r, [&](const RECT& i) {
    for (int y = i.top; y < i.bottom; ++y) FillRun(surface_.row(y) + i.left, i.right - i.left, pixel);
  });
}

// Relies on clip rectangles that do not overlap, as a pixel visited twice would be inverted back.
void Painter::invertRect(const RECT& r) {
  forEachClipped(r, [&](const RECT& i) {
    for (int y = i.top; y < i.bottom; ++y) {
      std::uint32_t* row = surface_.row(y);
      for (int x = i.left; x < i.right; ++x) row[x] = ~row[x] & 0xFFFFFF;
    }
  });
}

// Inverts every second pixel of the border, so a second call with the same rectangle and clip
// removes it. That needs each pixel to be touched once only: the sides leave out the top and
// bottom rows, and the checks skip the second edge when the frame is one pixel high or wide.
void Painter::invertDottedFrame(const RECT& r) {
  if (IsEmptyRect(r)) return;
  auto dot = [&](int x, int y) {
    if (!clip_.contains(x, y)) return;
    std::uint32_t& p = surface_.row(y)[x];
    p = ~p & 0xFFFFFF;
    dirty_ = true;
  };
  for (int x = r.left; x < r.right; x += 2) {
    dot(x, r.top);
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
}

void Painter::setPixel(int x, int y, std::uint32_t pixel) { fillRect(RECT{x, y, x + 1, y + 1}, pixel); }

// Draws from the first point up to but not including the last, so a line of no length draws
// nothing. Level and upright lines are single rectangles; others plot a square of the pen's width
// at each step.
void Painter::line(int x0, int y0, int x1, int y1, int width, std::uint32_t pixel) {
  // Width 3 puts one pixel on either side; an even width puts the extra one to the right and
  // below.
  int half = (width - 1) / 2;
  auto plot = [&](int x, int y) {
    fillRect(RECT{x - half, y - half, x - half + width, y - half + width}, pixel);
  };
  if (y0 == y1 && x0 != x1) {
    // Going left from 10 to 5 fills 6 to 10: the start is still included and the end left out.
    int left = x1 > x0 ? x0 : x1 + 1, right = x1 > x0 ? x1 : x0 + 1;
    fillRect(RECT{left, y0 - half, right, y0 - half + width}, pixel);
    return;
  }
  if (x0 == x1 && y0 != y1) {
    fillRect(RECT{x0 - half, y1 > y0 ? y0 : y1 + 1, x0 - half + width, y1 > y0 ? y1 : y0 + 1},
             pixel);
    return;
  }
  // Bresenham's algorithm: err tracks the distance from the ideal line, and a step may move in x,
  // y or both.
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  while (!(x == x1 && y == y1)) {
    plot(x, y);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// The clip rectangles become one cairo clip, and smoothing is off so shapes contain only pure
// colours. Each context must be passed to endCairo, and rows must not be written directly until
// then.
cairo_t* Painter::cairoContext(std::uint32_t pixel) {
  cairo_t* cr = cairo_create(surface_.cairo());
  for (const RECT& c : clip_.rects()) cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
  cairo_clip(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  SetCairoColour(cr, pixel);
  return cr;
}

void Painter::endCairo(cairo_t* cr) {
  cairo_destroy(cr);
  // Completes cairo's drawing, so that the next direct access to the rows sees it.
  surface_.flush();
  dirty_ = true;
}

void Painter::fillPolygon(const std::vector<POINT>& points, std::uint32_t pixel) {
  // Two points enclose no area, and an empty clip leaves nothing to draw.
  if (points.size() < 3 || clip_.empty()) return;
  cairo_t* cr = cairoContext(pixel);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  cairo_close_path(cr);
  cairo_fill(cr);
  endCairo(cr);
}

void Painter::ellipse(const RECT& box, bool fill, std::uint32_t fillPixel, bool outline,
                      std::uint32_t outlinePixel, int penWidth) {
  pie(box, 0, 2 * M_PI, fill, fillPixel, outline, outlinePixel, penWidth);
}

// Angles are in radians, counter-clockwise from the right. The fill comes first so that the
// outline lies on top of it.
void Painter::pie(const RECT& box, double startAngle, double endAngle, bool fill,
                  std::uint32_t fillPixel, bool outline, std::uint32_t outlinePixel,
                  int penWidth) {
  if (IsEmptyRect(box) || clip_.empty()) return;
  double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  // Half a pixel is taken off each side so that a pen of width 1, centred on the path, stays in
  // the box. For a box from 2 to 40 the centre is 21 and the radius 18.5; the stroke then covers
  // exactly 2 to 40.
  double rx = (box.right - box.left - 1) / 2.0, ry = (box.bottom - box.top - 1) / 2.0;
  // The small tolerance lets a rounded full turn still count as one, without lines to the centre.
  bool full = endAngle - startAngle >= 2 * M_PI - 1e-9;
  cairo_t* cr = cairoContext(fillPixel);
  auto path = [&] {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A scale of zero would put the cairo context in an error state, so a box one pixel wide or
    // high gets a radius of 0.5.
    cairo_scale(cr, std::max(rx, 0.5), std::max(ry, 0.5));
    if (!full) cairo_move_to(cr, 0, 0);
    // Counter-clockwise on screen: negative angles in cairo's y-down space.
    cairo_arc_negative(cr, 0, 0, 1, -startAngle, -endAngle);
    if (!full) cairo_close_path(cr);
    // Undoing the scale before the stroke keeps the pen equally wide all round; the path itself
    // keeps its shape.
    cairo_restore(cr);
  };
  if (fill) {
    path();
    cairo_fill(cr);
  }
  if (outline) {
    // The path is built again because cairo_fill consumes it.
    path();
    SetCairoColour(cr, outlinePixel);
    cairo_set_line_width(cr, penWidth);
    cairo_stroke(cr);
  }
  endCairo(cr);
}

// The point (x, y) is the top left corner of the text cell, and rotation turns around it.
// Underline and strikeout are drawn in the same rotated space, so they follow the text.
void Painter::text(const FontFace& font, const TextRun& run, int x, int y, std::uint32_t pixel) {
  if (run.glyphs.empty() || clip_.empty()) return;
  cairo_t* cr = cairoContext(pixel);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -M_PI / 2 * font.quarterTurns());
  cairo_set_scaled_font(cr, font.scaled());
  std::vector<cairo_glyph_t> glyphs = run.glyphs;
  // Cairo places glyphs on the baseline, which lies one ascent below the top of the cell. The
  // change is made on a copy, as the run belongs to the caller.
  for (cairo_glyph_t& g : glyphs) g.y += font.ascent();
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // An em height of 28 gives 2 pixels; below 14 the division gives 0 and the minimum of 1 applies.
  int thickness = std::max(1, font.emHeight() / 14);
  if (font.logFont().lfUnderline) {
    cairo_rectangle(cr, 0, font.ascent() + 1, run.width, thickness);
    cairo_fill(cr);
  }
  if (font.logFont().lfStrikeOut) {
    cairo_rectangle(cr, 0, font.ascent() - font.emHeight() / 3, run.width, thickness);
    cairo_fill(cr);
  }
  endCairo(cr);
}

// Combines a source area, a pattern and the destination. The source may be null for operations
// that do not use it; it then counts as 0, as do pixels outside its bounds.
void Painter::blit(const RECT& dest, Surface* source, int sourceX, int sourceY, DWORD rop,
                   std::uint32_t pattern) {
  std::uint8_t index = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
  std::unique_lock<std::recursive_mutex> sourceLock;
  // The painter already holds the lock of its own surface and has flushed it, so only another
  // surface needs both here.
  if (source && source != &surface_) {
    sourceLock = std::unique_lock(source->mutex());
    source->flush();
  }
  int w = dest.right - dest.left, h = dest.bottom - dest.top;
  if (index == 0xCC && source && source != &surface_) {
    // Plain copies from another surface go row by row.
    forEachClipped(dest, [&](const RECT& i) {
      for (int y = i.top; y < i.bottom; ++y) {
        int sy = sourceY + (y - dest.top);
        int sx = sourceX + (i.left - dest.left);
        std::uint32_t* out = surface_.row(y) + i.left;
        int n = i.right - i.left;
        // One check for the whole run picks the memcpy. Otherwise each pixel is tested: a run of 5
        // from column -2 gets two black pixels, then columns 0 to 2.
        if (sy < 0 || sy >= source->height() || sx < 0 || sx + n > source->width()) {
          for (int x = 0; x < n; ++x) {
            int px = sx + x;
            bool inside = sy >= 0 && sy < source->height() && px >= 0 && px < source->width();
            out[x] = inside ? source->row(sy)[px] & 0xFFFFFF : 0;
          }
        } else {
          std::memcpy(out, source->row(sy) + sx, static_cast<size_t>(n) * 4);
        }
      }
    });
    return;
  }
  // Copy the source first so that overlapping blits on one surface work.
  std::vector<std::uint32_t> copy;
  if (source) {
    // Negative sizes are raised to 0, as they would turn into huge unsigned ones.
    copy.assign(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0), 0);
    for (int y = 0; y < h; ++y) {
      int sy = sourceY + y;
      if (sy < 0 || sy >= source->height()) continue;
      std::uint32_t* row = source->row(sy);
      for (int x = 0; x < w; ++x) {
        int sx = sourceX + x;
        if (sx >= 0 && sx < source->width()) copy[static_cast<size_t>(y) * w + x] = row[sx] & 0xFFFFFF;
      }
    }
  }
  forEachClipped(dest, [&](const RECT& i) {
    for (int y = i.top; y < i.bottom; ++y) {
      std::uint32_t* row = surface_.row(y);
      for (int x = i.left; x < i.right; ++x) {
        // The copy is laid out from the corner of dest, not of the clipped part, hence the
        // subtractions.
        std::uint32_t s = source ? copy[static_cast<size_t>(y - dest.top) * w + (x - dest.left)] : 0;
        row[x] = RopPixel(index, pattern, s, row[x] & 0xFFFFFF);
      }
    }
  });
}

// Scales by nearest pixel into a temporary surface, then blits that with the operation and a
// pattern of 0. Sizes of zero or less draw nothing.
void Painter::stretch(const RECT& dest, Surface& source, const RECT& sourceRect, DWORD rop) {
  int w = dest.right - dest.left, h = dest.bottom - dest.top;
  int sw = sourceRect.right - sourceRect.left, sh = sourceRect.bottom - sourceRect.top;
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  Surface scaled(w, h);
  {
    std::unique_lock<std::recursive_mutex> sourceLock;
    if (&source != &surface_) sourceLock = std::unique_lock(source.mutex());
    source.flush();
    for (int y = 0; y < h; ++y) {
      // Rounds down: 4 source rows on 8 give 0, 0, 1, 1, 2, 2, 3, 3. The wider type keeps the
      // product from overflowing.
      int sy = sourceRect.top + static_cast<int>(static_cast<long long>(y) * sh / h);
      std::uint32_t* out = scaled.row(y);
      for (int x = 0; x < w; ++x) {
        int sx = sourceRect.left + static_cast<int>(static_cast<long long>(x) * sw / w);
        bool inside = sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height();
        out[x] = inside ? source.row(sy)[sx] & 0xFFFFFF : 0;
      }
    }
  }
  blit(dest, &scaled, 0, 0, rop, 0);
}

// Copies with scaling but leaves the destination alone wherever the source has the key colour or
// no pixel at all. The key must be in pixel order with a zero top byte, because it is compared
// with masked pixels.
void Painter::transparent(const RECT& dest, Surface& source, const RECT& sourceRect,
                          std::uint32_t key) {
  int w = dest.right - dest.left, h = dest.bottom - dest.top;
  int sw = sourceRect.right - sourceRect.left, sh = sourceRect.bottom - sourceRect.top;
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  std::unique_lock<std::recursive_mutex> sourceLock;
  if (&source != &surface_) sourceLock = std::unique_lock(source.mutex());
  source.flush();
  forEachClipped(dest, [&](const RECT& i) {
    for (int y = i.top; y < i.bottom; ++y) {
      int sy = sourceRect.top + static_cast<int>(static_cast<long long>(y - dest.top) * sh / h);
      if (sy < 0 || sy >= source.height()) continue;
      std::uint32_t* in = source.row(sy);
      std::uint32_t* out = surface_.row(y);
      for (int x = i.left; x < i.right; ++x) {
        // Unscaled, as pictures mostly are, without a division a pixel.
        int sx = sw == w ? sourceRect.left + (x - dest.left)
                         : sourceRect.left + static_cast<int>(static_cast<long long>(x - dest.left) * sw / w);
        if (sx < 0 || sx >= source.width()) continue;
        std::uint32_t p = in[sx] & 0xFFFFFF;
        if (p != key) out[x] = p;
      }
    }
  });
}

}  // namespace platform::gdi
