// The state of one device context and the table of HDC handles. A window's
// context draws into its top-level window's surface at the client origin,
// clipped to what of the window is visible; a memory context draws into
// its selected bitmap.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gdi/GdiObjects.h"
#include "gdi/Region.h"
#include "gdi/Surface.h"
#include "platform/gdi.h"

namespace platform::gdi {

struct DcState {
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  POINT position{0, 0};
  POINT viewport{0, 0};
  std::optional<Region> userClip;  // surface pixels
};

class DeviceContext {
 public:
  DeviceContext();

  bool memory = false;
  HWND window = nullptr;
  int dpi = 96;
  SurfacePtr surface;
  POINT origin{0, 0};  // surface pixel of logical (0, 0) before the viewport
  Region baseClip;     // surface pixels
  HGDIOBJ bitmap = nullptr;
  DcState state;
  std::vector<DcState> saved;

  Region clip() const;
  int toSurfaceX(int x) const { return x + origin.x + state.viewport.x; }
  int toSurfaceY(int y) const { return y + origin.y + state.viewport.y; }
  RECT toSurface(const RECT& r) const;
  RECT toLogical(const RECT& r) const;

  std::shared_ptr<Pen> pen() const;
  std::shared_ptr<Brush> brush() const;
  std::shared_ptr<FontFace> font() const;
};

HDC AddDc(std::shared_ptr<DeviceContext> dc);
std::shared_ptr<DeviceContext> FindDc(HDC dc);
bool RemoveDc(HDC dc);

// The context of a window, made by the window manager.
HDC CreateWindowDc(HWND window, SurfacePtr surface, POINT origin, const Region& clip, int dpi);

}  // namespace platform::gdi
