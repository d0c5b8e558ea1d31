// Objects, contexts and their state.
#include <cstring>
#include <type_traits>

#include "gdi/DeviceContext.h"
#include "gdi/ScreenConfig.h"
#include "platform/gdi.h"

using namespace platform::gdi;

namespace {

// Hands out one shared 1 by 1 monochrome bitmap, put in the table on the first call and returned
// by handle after that. It is marked stock, so it can sit in many memory contexts at once.
HGDIOBJ DefaultBitmap() {
  static HGDIOBJ bitmap = [] {
    auto b = std::make_shared<Bitmap>(1, 1, 1);
    b->stock = true;
    return AddObject(b);
  }();
  return bitmap;
}

// Points the context at a bitmap's surface and resets the clip to match: the base clip becomes the
// whole surface, and the user clip goes, since it was cut for the surface selected before.
void SelectBitmap(DeviceContext& dc, HGDIOBJ handle, const std::shared_ptr<Bitmap>& bitmap) {
  dc.bitmap = handle;
  dc.surface = bitmap->surface;
  dc.baseClip = Region(RECT{0, 0, bitmap->surface->width(), bitmap->surface->height()});
  dc.state.userClip.reset();
}

}  // namespace

HGDIOBJ GetStockObject(int object) { return StockObject(object); }

// Puts the object in the slot for its type and returns the handle that slot held, so a caller can
// select it back later. An unknown context or object, or a type without a slot, gives null and
// changes nothing.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto context = FindDc(dc);
  auto target = FindObject(object);
  if (!context || !target) return nullptr;
  HGDIOBJ previous = nullptr;
  switch (target->type()) {
    case OBJ_PEN: previous = context->state.pen; context->state.pen = object; break;
    case OBJ_BRUSH: previous = context->state.brush; context->state.brush = object; break;
    case OBJ_FONT: previous = context->state.font; context->state.font = object; break;
    case OBJ_BITMAP: {
      if (!context->memory) return nullptr;
      auto bitmap = std::static_pointer_cast<Bitmap>(target);
      // A bitmap can be in one context at a time; selecting the one this context already holds is
      // let through.
      if (bitmap->selected && context->bitmap != object) return nullptr;
      previous = context->bitmap;
      // The old bitmap is released before the new one is marked, because both can be the same
      // object; the other order would leave a selected bitmap unmarked. A stock bitmap is never
      // marked, which lets memory contexts share the default one.
      if (auto old = FindObjectAs<Bitmap>(previous)) old->selected = false;
      bitmap->selected = !bitmap->stock;
      SelectBitmap(*context, object, bitmap);
      break;
    }
    default: return nullptr;
  }
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto target = FindObject(object);
  if (!target) return FALSE;
  // A context still draws on a selected bitmap's surface, so another bitmap must be selected
  // there, or the context deleted, first.
  if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(target); bitmap && bitmap->selected)
    return FALSE;
  return RemoveObject(object) ? TRUE : FALSE;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  auto context = FindDc(dc);
  if (!context) return nullptr;
  switch (type) {
    case OBJ_PEN: return context->state.pen;
    case OBJ_BRUSH: return context->state.brush;
    case OBJ_FONT: return context->state.font;
    case OBJ_BITMAP: return context->bitmap;
    default: return nullptr;
  }
}

DWORD GetObjectType(HGDIOBJ object) {
  if (auto dc = FindDc(static_cast<HDC>(object))) return dc->memory ? OBJ_MEMDC : OBJ_DC;
  auto target = FindObject(object);
  return target ? target->type() : 0;
}

// Fills the structure that fits the object's type and returns the number of bytes written. A null
// buffer gets the size needed as the answer, and a buffer smaller than the structure receives just
// its first bytes.
int GetObjectW(HGDIOBJ object, int bytes, LPVOID out) {
  auto target = FindObject(object);
  if (!target) return 0;
  auto copy = [&](const auto& value) {
    int size = static_cast<int>(sizeof value);
    if (!out) return size;
    int n = bytes < size ? bytes : size;
    std::memcpy(out, &value, n);
    return n;
  };
  if (auto pen = std::dynamic_pointer_cast<Pen>(target))
    return copy(LOGPEN{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color});
  if (auto brush = std::dynamic_pointer_cast<Brush>(target))
    return copy(LOGBRUSH{static_cast<UINT>(brush->hollow ? BS_NULL : BS_SOLID), brush->color, 0});
  if (auto font = std::dynamic_pointer_cast<Font>(target)) return copy(font->logFont());
  if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(target)) {
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = bitmap->surface->width();
    info.bmHeight = bitmap->surface->height();
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(bitmap->bitsPixel);
    // One-bit rows are counted in whole 16-bit words: a width of 17 gives (17 + 15) / 16 = 2
    // words, so 4 bytes, and a width of 16 gives 2 bytes. Other depths report the stride of the
    // surface.
    info.bmWidthBytes =
        bitmap->bitsPixel == 1 ? ((info.bmWidth + 15) / 16) * 2 : bitmap->surface->strideBytes();
    info.bmBits = bitmap->bits;
    return copy(info);
  }
  return 0;
}

// The Pen constructor raises a width below 1 to 1, so a pen of width 0 draws, and reads back
// through GetObjectW, as one pixel wide.
HPEN CreatePen(int style, int width, COLORREF color) {
  return static_cast<HPEN>(AddObject(std::make_shared<Pen>(style, width, color)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return static_cast<HBRUSH>(AddObject(std::make_shared<Brush>(false, color & 0xFFFFFF)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  return static_cast<HBRUSH>(
      AddObject(std::make_shared<Brush>(brush->lbStyle == BS_NULL, brush->lbColor & 0xFFFFFF)));
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  return static_cast<HFONT>(AddObject(std::make_shared<Font>(*font)));
}

// The new context starts with the default 1 by 1 bitmap, so a larger one must be selected before
// drawing is of use. Its resolution comes from the reference context, or from the screen when that
// is null or not found.
HDC CreateCompatibleDC(HDC dc) {
  auto context = std::make_shared<DeviceContext>();
  context->memory = true;
  auto reference = dc ? FindDc(dc) : nullptr;
  context->dpi = reference ? reference->dpi : CurrentScreen().dpi;
  SelectBitmap(*context, DefaultBitmap(), FindObjectAs<Bitmap>(DefaultBitmap()));
  return AddDc(std::move(context));
}

BOOL DeleteDC(HDC dc) {
  auto context = FindDc(dc);
  if (!context) return FALSE;
  // Without this the bitmap would stay marked as selected, and could then be neither deleted nor
  // selected into another context.
  if (auto bitmap = FindObjectAs<Bitmap>(context->bitmap)) bitmap->selected = false;
  return RemoveDc(dc) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC dc, int index) {
  ScreenConfig screen = CurrentScreen();
  auto context = dc ? FindDc(dc) : nullptr;
  // A null handle asks about the screen, while a handle that is not found gives 0.
  if (dc && !context) return 0;
  int dpi = context ? context->dpi : screen.dpi;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case HORZRES:
      return context && context->memory ? context->surface->width() : screen.width;
    case VERTRES:
      return context && context->memory ? context->surface->height() : screen.height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0x0001 | 0x0008 | 0x0800;  // BITBLT, BITMAP64, STRETCHBLT
    default: return 0;
  }
}

// Pushes a copy of the state and returns the new depth, which is the level RestoreDC takes. The
// selected bitmap is kept outside this state, so restoring does not bring back an earlier one.
int SaveDC(HDC dc) {
  auto context = FindDc(dc);
  if (!context) return 0;
  context->saved.push_back(context->state);
  return static_cast<int>(context->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  auto context = FindDc(dc);
  if (!context) return FALSE;
  int count = static_cast<int>(context->saved.size());
  // A negative level counts back from the latest save: with three saves, -1 gives 3 - 1 + 1 = 3
  // and -3 gives 1. Zero and levels beyond the depth fail below and leave the state alone.
  int level = saved < 0 ? count + saved + 1 : saved;
  if (level < 1 || level > count) return FALSE;
  context->state = context->saved[level - 1];
  // The restored level goes too, along with those saved after it, so restoring level 1 of three
  // empties the stack.
  context->saved.resize(level - 1);
  return TRUE;
}

namespace {

// Sets a field of the DC's state; the value it had, or `failed` for an
// unknown DC.
template <class T>
T ExchangeState(HDC dc, T DcState::*field, std::type_identity_t<T> value,
                std::type_identity_t<T> failed) {
  // T is taken from the field alone; type_identity_t keeps the other arguments out of deduction,
  // so a constant such as CLR_INVALID converts to the field's type instead of clashing with it.
  auto c = FindDc(dc);
  if (!c) return failed;
  T previous = c->state.*field;
  c->state.*field = value;
  return previous;
}

template <class T>
T StateField(HDC dc, T DcState::*field, std::type_identity_t<T> failed) {
  auto c = FindDc(dc);
  return c ? c->state.*field : failed;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return ExchangeState(dc, &DcState::textColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc) { return StateField(dc, &DcState::textColor, CLR_INVALID); }

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return ExchangeState(dc, &DcState::bkColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetBkColor(HDC dc) { return StateField(dc, &DcState::bkColor, CLR_INVALID); }

int SetBkMode(HDC dc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return ExchangeState(dc, &DcState::bkMode, mode, 0);
}

int GetBkMode(HDC dc) { return StateField(dc, &DcState::bkMode, 0); }

UINT SetTextAlign(HDC dc, UINT align) {
  return ExchangeState(dc, &DcState::textAlign, align, 0xFFFFFFFFu);
}

UINT GetTextAlign(HDC dc) { return StateField(dc, &DcState::textAlign, 0xFFFFFFFFu); }

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  auto c = FindDc(dc);
  if (!c) return FALSE;
  if (previous) *previous = c->state.viewport;
  c->state.viewport = POINT{x, y};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
  auto c = FindDc(dc);
  if (!c || !origin) return FALSE;
  *origin = c->state.viewport;
  return TRUE;
}

namespace {

// Cutting a hole in the middle of a rectangle leaves several rectangles, so that clip counts as
// COMPLEXREGION.
int RegionKind(const Region& r) {
  if (r.empty()) return NULLREGION;
  return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The clip changed by `change(region, rect)` with the rectangle in surface
// coordinates; the kind of the new clip, 0 for an unknown DC.
template <class Change>
int ChangeClip(HDC dc, const RECT& logical, Change change) {
  auto c = FindDc(dc);
  if (!c) return 0;
  // The change is made on a copy of the current clip, which then replaces the user clip as a
  // whole, so repeated calls build on each other.
  Region current = c->clip();
  change(current, c->toSurface(logical));
  c->state.userClip = current;
  return RegionKind(current);
}

}  // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ChangeClip(dc, RECT{left, top, right, bottom},
                    [](Region& region, const RECT& r) { region.intersect(r); });
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ChangeClip(dc, RECT{left, top, right, bottom},
                    [](Region& region, const RECT& r) { region.subtract(r); });
}

int GetClipBox(HDC dc, LPRECT rect) {
  auto c = FindDc(dc);
  if (!c || !rect) return 0;
  // An empty clip is reported as a zero rectangle, without converting its bounds to logical
  // coordinates.
  Region current = c->clip();
  *rect = current.empty() ? RECT{0, 0, 0, 0} : c->toLogical(current.bounds());
  return RegionKind(current);
}

namespace {

// Keeps both sides within 1 to 8192. Sizes computed from them then fit an int: 8192 * 8192 pixels
// of 4 bytes are 268,435,456 bytes.
bool BitmapSizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= 8192 && height <= 8192;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!BitmapSizeAllowed(width, height)) return nullptr;
  (void)dc;
  return static_cast<HBITMAP>(AddObject(std::make_shared<Bitmap>(width, height, 32)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (!BitmapSizeAllowed(width, height) || planes != 1) return nullptr;
  // Any depth other than 1 becomes 32, and initial pixels are copied from 32-bit input only.
  auto bitmap = std::make_shared<Bitmap>(width, height, bitsPerPixel == 1 ? 1 : 32);
  if (bits && bitsPerPixel == 32) {
    auto* source = static_cast<const std::uint32_t*>(bits);
    // The rows are written directly, so the surface's lock is held meanwhile and markDirty follows
    // the last write. Source rows lie next to each other without padding: at width 10, pixel (3,
    // 2) is element 2 * 10 + 3 = 23.
    std::lock_guard lock(bitmap->surface->mutex());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) bitmap->surface->row(y)[x] = source[y * width + x] & 0xFFFFFF;
    bitmap->surface->markDirty();
  }
  return static_cast<HBITMAP>(AddObject(std::move(bitmap)));
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  (void)dc;
  (void)usage;
  (void)section;
  (void)offset;
  if (!info || info->bmiHeader.biBitCount != 32 || info->bmiHeader.biCompression != BI_RGB)
    return nullptr;
  int width = info->bmiHeader.biWidth;
  // The height may be negative, as the format uses its sign for the row order; the size is the
  // magnitude, so -48 gives 48 rows.
  int height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  if (!BitmapSizeAllowed(width, height)) return nullptr;
  // The bool as third argument picks the constructor that owns its pixels; an int there would pick
  // the ordinary one, which leaves `bits` null.
  auto bitmap = std::make_shared<Bitmap>(width, height, info->bmiHeader.biHeight < 0);
  // The caller gets the bitmap's own memory, which is freed with the Bitmap object.
  if (bits) *bits = bitmap->bits;
  return static_cast<HBITMAP>(AddObject(std::move(bitmap)));
}
