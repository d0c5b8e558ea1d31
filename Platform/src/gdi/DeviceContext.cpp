#include "gdi/DeviceContext.h"

#include <mutex>
#include <unordered_map>

namespace platform::gdi {
namespace {

struct DcTable {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<DeviceContext>> contexts;
  std::uintptr_t next = 0x10000;
};

DcTable& Table() {
  static DcTable* table = new DcTable;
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
  if (state.userClip) {
    Region limited;
    for (const RECT& u : state.userClip->rects()) {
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
  return p ? p : FindObjectAs<Pen>(StockObject(BLACK_PEN));
}

std::shared_ptr<Brush> DeviceContext::brush() const {
  auto b = FindObjectAs<Brush>(state.brush);
  return b ? b : FindObjectAs<Brush>(StockObject(WHITE_BRUSH));
}

std::shared_ptr<FontFace> DeviceContext::font() const {
  auto f = FindObjectAs<Font>(state.font);
  if (!f) f = FindObjectAs<Font>(StockObject(SYSTEM_FONT));
  return f->face;
}

HDC AddDc(std::shared_ptr<DeviceContext> dc) {
  DcTable& t = Table();
  std::lock_guard lock(t.mutex);
  std::uintptr_t value = t.next;
  t.next += 4;
  t.contexts.emplace(value, std::move(dc));
  return reinterpret_cast<HDC>(value);
}

std::shared_ptr<DeviceContext> FindDc(HDC dc) {
  DcTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.contexts.find(reinterpret_cast<std::uintptr_t>(dc));
  return it == t.contexts.end() ? nullptr : it->second;
}

bool RemoveDc(HDC dc) {
  DcTable& t = Table();
  std::lock_guard lock(t.mutex);
  return t.contexts.erase(reinterpret_cast<std::uintptr_t>(dc)) > 0;
}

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
