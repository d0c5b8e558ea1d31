// The pictures lists and forms draw beside their rows: the three icon
// strips (one size each, 9 groups of 8 cells), the small status icons and
// the list headers' image list. A strip is loaded by the view that shows
// it, which deletes it and has it forgotten when it goes; the cells are
// drawn from the strip loaded last.
#pragma once

#include <cstdint>

#include "platform/win32.h"

inline constexpr COLORREF kStripTransparentKey = RGB(255, 204, 255);
inline constexpr COLORREF kSmallIconTransparent = RGB(255, 255, 0);

struct StripInfo {
  std::int32_t cellWidth;
  std::int32_t cellHeight;
  std::int32_t margin;
  std::int32_t cellsPerGroup;
  std::int32_t groupCount;
  std::int32_t horizontalGap;
  std::int32_t verticalGap;
};

class KVIconStrips {
 public:
  static constexpr int kStripCount = 3;

  // The strip's cells; null for no strip of that number.
  static const StripInfo* Cells(int strip);
  // Where the icon's cell starts in the strip's bitmap: a group a column,
  // a position in it a row; icons past the last group are in the last.
  static POINT CellOrigin(int strip, int icon);

  // The strip's bitmap, for the caller to delete; drawn from until another
  // is loaded or it is forgotten.
  static HBITMAP Load(int strip);
  static HBITMAP Loaded();
  // Forgets the loaded bitmap when it is `bitmap` (its owner deletes it).
  static void Forget(HBITMAP bitmap);
  // The icon's cell at (x, y) without the transparent colour; nothing for
  // icon 0, icons past the strip or without a loaded bitmap.
  static void Draw(int strip, int icon, HDC dc, int x, int y);

  // A 16 by 15 status icon stretched to `rect`; false without the icons.
  static bool DrawSmallIcon(int icon, HDC dc, const RECT& rect);
  // The list headers' two sort icons, made once for the run.
  static HIMAGELIST HeaderImages();
};
