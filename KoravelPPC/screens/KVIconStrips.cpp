/*
 * Loads icon bitmaps from the program's resources and draws single cells of them, with one colour
 * left transparent. A view calls Load, then Draw for its rows, and Forget with its handle when it
 * deletes the bitmap. Draw takes its pixels from the one shared g_loadedStrip, so loading another
 * strip changes the source for every caller. The small icons and the header images are instead
 * created on first use and kept.
 */
#include "screens/KVIconStrips.h"

#include "resources/KoravelIds.h"
#include "shell/CKVUIHelper.h"

namespace {

constexpr StripInfo kStrips[KVIconStrips::kStripCount] = {
    {12, 10, 4, 8, 9, 4, 4},
    {18, 15, 3, 8, 9, 6, 6},
    {24, 20, 4, 8, 9, 8, 8},
};
constexpr UINT kStripBitmapIds[KVIconStrips::kStripCount] = {kStrip0BitmapId, kStrip1BitmapId,
                                                             kStrip2BitmapId};
constexpr int kSmallIconWidth = 16;
constexpr int kSmallIconHeight = 15;

HBITMAP g_loadedStrip = nullptr;
HBITMAP g_smallIcons = nullptr;
HIMAGELIST g_headerImages = nullptr;

HINSTANCE Resources() { return CKVUIHelper::GetInstance().GetInstanceHandle(); }

}  // namespace

const StripInfo* KVIconStrips::Cells(int strip) {
  return strip >= 0 && strip < kStripCount ? &kStrips[strip] : nullptr;
}

// For strip 0, icon 10 is group 1, row 2: x = 4 + (4 + 12) * 1 = 20 and y = 4 + (4 + 10) * 2 = 32.
POINT KVIconStrips::CellOrigin(int strip, int icon) {
  const StripInfo* info = Cells(strip);
  if (info == nullptr || icon < 0) return POINT{0, 0};
  const int group = icon / info->cellsPerGroup;
  const int column = group < info->groupCount ? group : info->groupCount - 1;
  const int row = icon % info->cellsPerGroup;
  return POINT{info->margin + (info->horizontalGap + info->cellWidth) * column,
               info->margin + (info->verticalGap + info->cellHeight) * row};
}

HBITMAP KVIconStrips::Load(int strip) {
  // The earlier handle is overwritten, not deleted, because the caller that loaded it owns it.
  g_loadedStrip = Cells(strip) != nullptr
                      ? LoadBitmapW(Resources(), MAKEINTRESOURCEW(kStripBitmapIds[strip]))
                      : nullptr;
  return g_loadedStrip;
}

HBITMAP KVIconStrips::Loaded() { return g_loadedStrip; }

void KVIconStrips::Forget(HBITMAP bitmap) {
  // Another view may have loaded its strip since, and that one must stay.
  if (g_loadedStrip == bitmap) g_loadedStrip = nullptr;
}

void KVIconStrips::Draw(int strip, int icon, HDC dc, int x, int y) {
  const StripInfo* info = Cells(strip);
  if (info == nullptr || g_loadedStrip == nullptr) return;
  if (icon <= 0 || icon >= info->cellsPerGroup * info->groupCount) return;
  // strip picks the cell geometry but not the bitmap, so it has to be the number last passed to
  // Load.
  const POINT source = CellOrigin(strip, icon);
  TransparentImage(dc, x, y, info->cellWidth, info->cellHeight, g_loadedStrip, source.x, source.y,
                   info->cellWidth, info->cellHeight, kStripTransparentKey);
}

bool KVIconStrips::DrawSmallIcon(int icon, HDC dc, const RECT& rect) {
  if (g_smallIcons == nullptr)
    g_smallIcons = LoadBitmapW(Resources(), MAKEINTRESOURCEW(kSmallIconBitmapId));
  // After a failed load the handle is still null, so the next call tries again.
  if (g_smallIcons == nullptr || dc == nullptr) return false;
  TransparentImage(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   g_smallIcons, kSmallIconWidth * icon, 0, kSmallIconWidth, kSmallIconHeight,
                   kSmallIconTransparent);
  return true;
}

HIMAGELIST KVIconStrips::HeaderImages() {
  if (g_headerImages != nullptr) return g_headerImages;
  g_headerImages = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 2, 0);
  if (g_headerImages == nullptr) return nullptr;
  for (UINT id : {kHeaderIconAId, kHeaderIconBId}) {
    HICON icon = LoadIconW(Resources(), MAKEINTRESOURCEW(id));
    if (icon == nullptr) continue;
    ImageList_AddIcon(g_headerImages, icon);
    DestroyIcon(icon);
  }
  return g_headerImages;
}
