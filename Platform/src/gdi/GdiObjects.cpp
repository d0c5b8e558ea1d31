/*
 * Keeps the GDI objects behind their handles in one process-wide table and builds the stock
 * objects on demand. Callers add an object, look it up by handle as a shared pointer and remove it
 * again, while objects marked stock stay. Bitmaps either let their surface hold the pixels or own
 * a pixel block that the surface is laid over.
 */
#include "gdi/GdiObjects.h"

#include <cstring>
#include <map>
#include <mutex>

#include "gdi/HandleTable.h"
#include "gdi/ScreenConfig.h"

namespace platform::gdi {
namespace {

// Allocated once and never freed, so handles still resolve while other statics are destroyed at
// exit.
HandleTable<GdiObject>& Table() {
  static auto* table = new HandleTable<GdiObject>(0x20000);
  return *table;
}

LOGFONTW SystemLogFont(int height, int weight) {
  LOGFONTW f;
  std::memset(&f, 0, sizeof f);
  f.lfHeight = height;
  f.lfWeight = weight;
  const char16_t face[] = u"Tahoma";
  // The size includes the terminator: 7 units of 2 bytes, 14 in all.
  std::memcpy(f.lfFaceName, face, sizeof face);
  return f;
}

// Builds a new object at each call; StockObject sees to it that there is one per handle. Font
// heights go through Scaled, and an index without a case gives null.
std::shared_ptr<GdiObject> MakeStock(int index) {
  switch (index) {
    case WHITE_BRUSH: return std::make_shared<Brush>(false, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return std::make_shared<Brush>(false, RGB(192, 192, 192));
    case GRAY_BRUSH: return std::make_shared<Brush>(false, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return std::make_shared<Brush>(false, RGB(64, 64, 64));
    case BLACK_BRUSH: return std::make_shared<Brush>(false, RGB(0, 0, 0));
    case NULL_BRUSH: return std::make_shared<Brush>(true, 0);
    case WHITE_PEN: return std::make_shared<Pen>(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN: return std::make_shared<Pen>(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN: return std::make_shared<Pen>(PS_NULL, 1, 0);
    case SYSTEM_FONT: return std::make_shared<Font>(SystemLogFont(-Scaled(12), FW_BOLD));
    case DEFAULT_GUI_FONT: return std::make_shared<Font>(SystemLogFont(-Scaled(11), FW_NORMAL));
    default: return nullptr;
  }
}

bool IsStockFont(int index) { return index == SYSTEM_FONT || index == DEFAULT_GUI_FONT; }

}  // namespace

Bitmap::Bitmap(int width, int height, int bitsPixel)
    : GdiObject(OBJ_BITMAP), surface(std::make_shared<Surface>(width, height)), bitsPixel(bitsPixel) {
  // The surface has the same pixel format at either depth; a one-bit bitmap just starts out white.
  if (bitsPixel == 1) surface->fill(0xFFFFFF);
}

Bitmap::Bitmap(int width, int height, bool topDown) : GdiObject(OBJ_BITMAP), bitsPixel(32) {
  (void)topDown;
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  // The stride is in bytes and the array in 4-byte pixels, hence the division: a width of 100 has
  // a stride of 400 and takes 100 elements a row. The trailing parentheses zero the pixels.
  owned_ = new std::uint32_t[static_cast<size_t>(stride / 4) * height]();
  surface = std::make_shared<Surface>(width, height, owned_, stride);
  bits = owned_;
}

Bitmap::~Bitmap() {
  // The surface uses the owned pixels, so this reference to it goes before they are freed. For an
  // ordinary bitmap owned_ is null and the delete does nothing.
  surface.reset();
  delete[] owned_;
}

HGDIOBJ AddObject(std::shared_ptr<GdiObject> object) {
  if (!object) return nullptr;
  return reinterpret_cast<HGDIOBJ>(Table().add(std::move(object)));
}

std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle) {
  return Table().find(reinterpret_cast<std::uintptr_t>(handle));
}

// A stock object outlives every DeleteObject.
bool RemoveObject(HGDIOBJ handle) {
  return Table().remove(reinterpret_cast<std::uintptr_t>(handle),
                        [](const GdiObject& object) { return object.stock; });
}

// Stock fonts follow the screen's resolution: one object for each.
HGDIOBJ StockObject(int index) {
  static std::mutex mutex;
  static std::map<std::pair<int, int>, HGDIOBJ> handles;
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  // Other objects use 0, so they keep a single entry whatever the resolution.
  int dpi = IsStockFont(index) ? CurrentScreen().dpi : 0;
  std::lock_guard lock(mutex);
  HGDIOBJ& handle = handles[{index, dpi}];
  if (!handle) {
    std::shared_ptr<GdiObject> object = MakeStock(index);
    if (!object) return nullptr;
    // Marked before it enters the table, so no handle exists through which it could be removed.
    object->stock = true;
    handle = AddObject(std::move(object));
  }
  return handle;
}

}  // namespace platform::gdi
