// Shapes, lines, pixels and blits.
#include <cmath>
#include <vector>

#include "gdi/DeviceContext.h"
#include "gdi/Painter.h"
#include "gdi/SystemColours.h"
#include "platform/gdi.h"

using namespace platform::gdi;

namespace {

// Resolves a brush argument to a colour. The handle may be a system colour value instead of an
// object, so that reading is tried first; such a brush is never hollow. On false the colour must
// not be used, as it may be unset.
bool BrushColour(HBRUSH brush, COLORREF& colour, bool& hollow) {
  hollow = false;
  if (SystemColourOfBrushValue(brush, colour)) return true;
  auto b = FindObjectAs<Brush>(brush);
  if (!b) return false;
  hollow = b->hollow;
  colour = b->color;
  return true;
}

// The pen and brush of a context as pixels; `none` when the object draws nothing.
struct ShapeStyle {
  bool outline;
  std::uint32_t outlinePixel;
  int penWidth;
  bool fill;
  std::uint32_t fillPixel;
};

// Looks up both objects once, so a shape is filled and outlined from one consistent set of values.
// A PS_NULL pen turns the outline off and a hollow brush the fill.
ShapeStyle StyleOf(const DeviceContext& dc) {
  auto pen = dc.pen();
  auto brush = dc.brush();
  return ShapeStyle{pen->style != PS_NULL, ToPixel(pen->color), pen->width, !brush->hollow,
                    ToPixel(brush->color)};
}

// Accepts either a context or a bitmap handle and tries the contexts first. The shared pointer
// keeps the surface alive for the length of the caller's blit.
std::shared_ptr<Surface> SourceSurface(HANDLE source) {
  if (auto dc = FindDc(static_cast<HDC>(source))) return dc->surface;
  if (auto bitmap = FindObjectAs<Bitmap>(source)) return bitmap->surface;
  return nullptr;
}

// The offset that turns source coordinates into surface ones. For a context with origin (100, 50)
// and viewport (5, 5) it is (105, 55), so source x 10 is read at 115; a bitmap has no offset.
POINT SourceOrigin(HANDLE source) {
  if (auto dc = FindDc(static_cast<HDC>(source)))
    return POINT{dc->origin.x + dc->state.viewport.x, dc->origin.y + dc->state.viewport.y};
  return POINT{0, 0};
}

std::uint32_t TransparentKey(COLORREF colour) { return ToPixel(colour & 0xFFFFFF); }

// Takes logical end points and does nothing with a PS_NULL pen. LineTo and Polyline both draw
// through here.
void DrawLine(DeviceContext& c, int x0, int y0, int x1, int y1) {
  auto pen = c.pen();
  if (pen->style == PS_NULL) return;
  Painter painter(*c.surface, c.clip());
  painter.line(c.toSurfaceX(x0), c.toSurfaceY(y0), c.toSurfaceX(x1), c.toSurfaceY(y1), pen->width,
               ToPixel(pen->color));
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto c = FindDc(dc);
  COLORREF colour;
  bool hollow;
  if (!c || !rect || !BrushColour(brush, colour, hollow)) return 0;
  // A hollow brush paints nothing, yet the call counts as a success.
  if (hollow) return 1;
  Painter(*c->surface, c->clip()).fillRect(c->toSurface(*rect), ToPixel(colour));
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto c = FindDc(dc);
  COLORREF colour;
  bool hollow;
  if (!c || !rect || !BrushColour(brush, colour, hollow)) return 0;
  // An empty rectangle must stop here: the strips below are one pixel thick whatever the size, so
  // they would still leave marks.
  if (hollow || IsEmptyRect(*rect)) return 1;
  RECT r = c->toSurface(*rect);
  std::uint32_t p = ToPixel(colour);
  Painter painter(*c->surface, c->clip());
  // Four strips one pixel thick, all inside the rectangle: for 10 to 20 the last row and column
  // are 19. The corners are painted twice, which is harmless with a solid colour.
  painter.fillRect(RECT{r.left, r.top, r.right, r.top + 1}, p);
  painter.fillRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, p);
  painter.fillRect(RECT{r.left, r.top, r.left + 1, r.bottom}, p);
  painter.fillRect(RECT{r.right - 1, r.top, r.right, r.bottom}, p);
  return 1;
}

// Inverting the same rectangle a second time brings the former pixels back.
BOOL InvertRect(HDC dc, const RECT* rect) {
  auto c = FindDc(dc);
  if (!c || !rect) return FALSE;
  Painter(*c->surface, c->clip()).invertRect(c->toSurface(*rect));
  return TRUE;
}

// Works by inversion, so a second call with the same rectangle removes the frame.
BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  auto c = FindDc(dc);
  if (!c || !rect) return FALSE;
  Painter(*c->surface, c->clip()).invertDottedFrame(c->toSurface(*rect));
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  auto c = FindDc(dc);
  if (!c) return FALSE;
  ShapeStyle style = StyleOf(*c);
  RECT r = c->toSurface(RECT{left, top, right, bottom});
  Painter painter(*c->surface, c->clip());
  // The outline lies inside the rectangle and the fill is inset by its width. With a pen of width
  // 2 on 0 to 10, the fill covers 2 to 8 and the strips take the rest; without an outline the fill
  // covers it all.
  int w = style.outline ? style.penWidth : 0;
  if (style.fill) painter.fillRect(RECT{r.left + w, r.top + w, r.right - w, r.bottom - w}, style.fillPixel);
  if (style.outline) {
    painter.fillRect(RECT{r.left, r.top, r.right, r.top + w}, style.outlinePixel);
    painter.fillRect(RECT{r.left, r.bottom - w, r.right, r.bottom}, style.outlinePixel);
    painter.fillRect(RECT{r.left, r.top, r.left + w, r.bottom}, style.outlinePixel);
    painter.fillRect(RECT{r.right - w, r.top, r.right, r.bottom}, style.outlinePixel);
  }
  return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  (void)width;
  (void)height;
  return Rectangle(dc, left, top, right, bottom);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  auto c = FindDc(dc);
  if (!c) return FALSE;
  ShapeStyle s = StyleOf(*c);
  Painter(*c->surface, c->clip())
      .ellipse(c->toSurface(RECT{left, top, right, bottom}), s.fill, s.fillPixel, s.outline,
               s.outlinePixel, s.penWidth);
  return TRUE;
}

// Draws the sector running counter-clockwise from the radial through the first point to the one
// through the second. The points give directions only, so they need not lie on the ellipse.
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
  auto c = FindDc(dc);
  if (!c) return FALSE;
  double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  // Angles counter-clockwise from the positive x axis, y up.
  double start = std::atan2(cy - yr1, xr1 - cx);
  double end = std::atan2(cy - yr2, xr2 - cx);
  // atan2 gives angles from -pi to pi, so the end can come out below the start. With the first
  // radial up (pi / 2) and the second to the right (0), the end becomes 2 pi and the sweep three
  // quarters of a turn. Equal directions give the whole ellipse.
  if (end <= start) end += 2 * M_PI;
  ShapeStyle s = StyleOf(*c);
  Painter(*c->surface, c->clip())
      .pie(c->toSurface(RECT{left, top, right, bottom}), start, end, s.fill, s.fillPixel,
           s.outline, s.outlinePixel, s.penWidth);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  auto c = FindDc(dc);
  if (!c || !points || count < 2) return FALSE;
  ShapeStyle s = StyleOf(*c);
  // Converted once, so that fill and outline work on the same surface points.
  std::vector<POINT> device;
  for (int i = 0; i < count; ++i) device.push_back(POINT{c->toSurfaceX(points[i].x), c->toSurfaceY(points[i].y)});
  Painter painter(*c->surface, c->clip());
  if (s.fill) painter.fillPolygon(device, s.fillPixel);
  if (s.outline) {
    for (int i = 0; i < count; ++i) {
      const POINT& a = device[i];
      // The remainder closes the shape: with 4 points, edge 3 runs from point 3 back to point 0.
      const POINT& b = device[(i + 1) % count];
      painter.line(a.x, a.y, b.x, b.y, s.penWidth, s.outlinePixel);
    }
  }
  return TRUE;
}

// The position is kept in logical coordinates as part of the state, so SaveDC and RestoreDC cover
// it as well.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  auto c = FindDc(dc);
  if (!c) return FALSE;
  if (previous) *previous = c->state.position;
  c->state.position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  auto c = FindDc(dc);
  if (!c) return FALSE;
  DrawLine(*c, c->state.position.x, c->state.position.y, x, y);
  // The position moves on even when the pen draws nothing, so that a chain of calls stays
  // connected.
  c->state.position = POINT{x, y};
  return TRUE;
}

// Joins the points given and neither reads nor moves the current position.
BOOL Polyline(HDC dc, const POINT* points, int count) {
  auto c = FindDc(dc);
  if (!c || !points || count < 2) return FALSE;
  for (int i = 1; i < count; ++i) DrawLine(*c, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  auto c = FindDc(dc);
  if (!c) return CLR_INVALID;
  Painter(*c->surface, c->clip()).setPixel(c->toSurfaceX(x), c->toSurfaceY(y), ToPixel(color));
  return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  auto c = FindDc(dc);
  if (!c) return CLR_INVALID;
  int sx = c->toSurfaceX(x), sy = c->toSurfaceY(y);
  // Points outside the clip have no readable colour, and the check comes before the surface is
  // read.
  if (!c->clip().contains(sx, sy)) return CLR_INVALID;
  return FromPixel(c->surface->pixel(sx, sy));
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
  auto d = FindDc(dest);
  if (!d || width < 0 || height < 0) return FALSE;
  std::uint8_t index = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
  // The index is a truth table whose bit number is pattern * 4 + source * 2 + destination.
  // Shifting by 2 lines the entries with source 1 up with those for source 0, and a difference
  // means the source matters. SRCCOPY, 0xCC, gives 0x33 against 0x00, so it does; PATCOPY, 0xF0,
  // gives 0x30 twice, so it does not.
  bool usesSource = ((index >> 2) & 0x33) != (index & 0x33);
  std::shared_ptr<Surface> from;
  POINT origin{0, 0};
  // An operation without a source skips the lookup, which is how PatBlt can pass a null handle;
  // the painter then gets a null surface.
  if (usesSource) {
    from = SourceSurface(source);
    if (!from) return FALSE;
    origin = SourceOrigin(source);
  }
  RECT target = d->toSurface(RECT{x, y, x + width, y + height});
  Painter(*d->surface, d->clip())
      .blit(target, from.get(), sourceX + origin.x, sourceY + origin.y, rop, ToPixel(d->brush()->color));
  return TRUE;
}

// Meant for raster operations that combine just the brush and the destination, for which BitBlt
// leaves the source alone.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  return BitBlt(dc, x, y, width, height, nullptr, 0, 0, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  auto d = FindDc(dest);
  auto from = SourceSurface(source);
  // Sizes must be positive on both sides, so mirroring through negative sizes is refused. Unlike
  // in BitBlt, a source is required for every operation.
  if (!d || !from || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  POINT o = SourceOrigin(source);
  RECT sourceRect{sourceX + o.x, sourceY + o.y, sourceX + o.x + sourceWidth, sourceY + o.y + sourceHeight};
  Painter(*d->surface, d->clip()).stretch(d->toSurface(RECT{x, y, x + width, y + height}), *from, sourceRect, rop);
  return TRUE;
}

// Scales the source rectangle onto the target and leaves out pixels of the key colour. The source
// may be a context or a bitmap handle; TransparentBlt comes through here with a context.
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE source, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, COLORREF transparent) {
  auto d = FindDc(dest);
  auto from = SourceSurface(source);
  if (!d || !from || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  POINT o = SourceOrigin(source);
  RECT sourceRect{sourceX + o.x, sourceY + o.y, sourceX + o.x + sourceWidth, sourceY + o.y + sourceHeight};
  Painter(*d->surface, d->clip())
      .transparent(d->toSurface(RECT{x, y, x + width, y + height}), *from, sourceRect, TransparentKey(transparent));
  return TRUE;
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, UINT transparent) {
  return TransparentImage(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth,
                          sourceHeight, transparent);
}
