/*
 * Turns the handles and offsets stored in a device context into what drawing needs: live pen,
 * brush and font objects, shifted rectangles and the effective clip. Contexts start with stock
 * objects selected and are shared through one table, in which AddDc, FindDc and RemoveDc cast
 * between HDC and the table's integer key.
 */
#include "gdi/DeviceContext.h"

#include "gdi/HandleTable.h"

namespace platform::gdi {
namespace {

HandleTable<DeviceContext>& Table() {
  // Allocated and never deleted, so the table outlives the destructors of other statics at exit.
  static auto* table = new HandleTable<DeviceContext>(0x10000);
  return *table;
}

}  // namespace

DeviceContext::DeviceContext() {
  state.pen = StockObject(BLACK_PEN);
  state.brush = StockObject(WHITE_BRUSH);
  state.font = StockObject(SYSTEM_FONT);
}

Region DeviceContext::clip() const {
  Region r = baseClip;
  // An unset userClip leaves baseClip whole, while one that is set but has no rectangles yields an
  // empty region.
  if (state.userClip) {
    Region limited;
    for (const RECT& u : state.userClip->rects()) {
      // A fresh copy for each rectangle, because intersect narrows the region it is called on.
      Region piece = baseClip;
      piece.intersect(u);
      for (const RECT& p : piece.rects()) limited.add(p);
    }
    r = limited;
  }
  return r;
}

RECT DeviceContext::toSurface(const RECT& r) const {
  return OffsetRectBy(r, origin.x + state.viewport.x, origin.y + state.viewport.y);
}

RECT DeviceContext::toLogical(const RECT& r) const {
  return OffsetRectBy(r, -(origin.x + state.viewport.x), -(origin.y + state.viewport.y));
}

std::shared_ptr<Pen> DeviceContext::pen() const {
  auto p = FindObjectAs<Pen>(state.pen);
  // A handle that no longer resolves to a pen falls back to the stock one.
  return p ? p : FindObjectAs<Pen>(StockObject(BLACK_PEN));
}

std::shared_ptr<Brush> DeviceContext::brush() const {
  auto b = FindObjectAs<Brush>(state.brush);
  return b ? b : FindObjectAs<Brush>(StockObject(WHITE_BRUSH));
}

std::shared_ptr<FontFace> DeviceContext::font() const {
  auto f = FindObjectAs<Font>(state.font);
  if (!f) f = FindObjectAs<Font>(StockObject(SYSTEM_FONT));
  return f->face();
}

HDC AddDc(std::shared_ptr<DeviceContext> dc) {
  return reinterpret_cast<HDC>(Table().add(std::move(dc)));
}

std::shared_ptr<DeviceContext> FindDc(HDC dc) {
  return Table().find(reinterpret_cast<std::uintptr_t>(dc));
}

bool RemoveDc(HDC dc) { return Table().remove(reinterpret_cast<std::uintptr_t>(dc)); }

HDC CreateWindowDc(HWND window, SurfacePtr surface, POINT origin, const Region& clip, int dpi) {
  auto dc = std::make_shared<DeviceContext>();
  dc->window = window;
  dc->surface = std::move(surface);
  dc->origin = origin;
  dc->baseClip = clip;
  dc->dpi = dpi;
  return AddDc(std::move(dc));
}

}  // namespace platform::gdi
