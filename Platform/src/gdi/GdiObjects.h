// Pens, brushes, fonts and bitmaps behind GDI handles.
#pragma once

#include <memory>
#include <mutex>

#include "gdi/FontFace.h"
#include "gdi/Surface.h"
#include "platform/gdi.h"

namespace platform::gdi {

class GdiObject {
 public:
  explicit GdiObject(DWORD type) : type_(type) {}
  virtual ~GdiObject() = default;
  DWORD type() const { return type_; }
  bool stock = false;

 private:
  DWORD type_;
};

class Pen : public GdiObject {
 public:
  Pen(int style, int width, COLORREF color)
      : GdiObject(OBJ_PEN), style(style), width(width < 1 ? 1 : width), color(color) {}
  int style;
  int width;
  COLORREF color;
};

class Brush : public GdiObject {
 public:
  Brush(bool hollow, COLORREF color) : GdiObject(OBJ_BRUSH), hollow(hollow), color(color) {}
  bool hollow;
  COLORREF color;
};

class Font : public GdiObject {
 public:
  explicit Font(const LOGFONTW& logFont) : GdiObject(OBJ_FONT), logFont_(logFont) {}
  // Made when first drawn or measured with: a font made, or a DC given the
  // stock font, while the fonts' warm-up runs does not wait for it.
  std::shared_ptr<FontFace> face() const {
    std::call_once(made_, [this] { face_ = std::make_shared<FontFace>(logFont_); });
    return face_;
  }
  const LOGFONTW& logFont() const { return logFont_; }

 private:
  LOGFONTW logFont_;
  mutable std::once_flag made_;
  mutable std::shared_ptr<FontFace> face_;
};

class Bitmap : public GdiObject {
 public:
  Bitmap(int width, int height, int bitsPixel);
  // A section over pixels the bitmap owns and hands out.
  Bitmap(int width, int height, bool topDown);
  ~Bitmap() override;
  SurfacePtr surface;
  int bitsPixel;
  void* bits = nullptr;  // section pixels, null for ordinary bitmaps
  bool selected = false;

 private:
  std::uint32_t* owned_ = nullptr;
};

// The handle table of GDI objects. Stock objects are never deleted.
HGDIOBJ AddObject(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle);
template <class T>
std::shared_ptr<T> FindObjectAs(HGDIOBJ handle) {
  return std::dynamic_pointer_cast<T>(FindObject(handle));
}
bool RemoveObject(HGDIOBJ handle);
HGDIOBJ StockObject(int index);

// Colour of the pixel format (0x00RRGGBB) from a COLORREF and back.
inline std::uint32_t ToPixel(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF FromPixel(std::uint32_t p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

}  // namespace platform::gdi
