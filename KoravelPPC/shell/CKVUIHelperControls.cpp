// The helper's pictures: the image-button bar, the icon strips, the small
// icons and the image list.
#include "shell/CKVUIHelper.h"

// -------------------------------------------------------- image-button bar

int CKVUIHelper::InitButtonBar(ButtonBarInfo* info) {
  // The old bar goes before the null check, so a call with null just takes the bar down and
  // returns 0.
  bar_.Free();
  if (info == nullptr) return 0;
  bar_.Init(*info, instance_);
  info->bitmap = bar_.Info().bitmap;
  return 1;
}

// ------------------------------------------------------------- icon strips

int CKVUIHelper::InitStripInfo() {
  strips_[0] = StripInfo{0, 0, 12, 10, 4, 8, 9, 4, 4, 7};
  strips_[1] = StripInfo{0, 0, 18, 15, 3, 8, 9, 6, 6, 7};
  strips_[2] = StripInfo{0, 0, 24, 20, 4, 8, 9, 8, 8, 7};
  return 1;
}

// Points into strips_ itself, so the column and row that DrawStripIcon stores stay in the shared
// entry.
StripInfo* CKVUIHelper::GetStripInfo(int strip) {
  return strip >= 0 && strip <= 2 ? &strips_[strip] : nullptr;
}

// DrawStripIcon takes its pixels from this one bitmap whatever strip it is given, so the same
// strip must be loaded first. A number outside 0 to 2 clears the bitmap, and then nothing is
// drawn.
HBITMAP CKVUIHelper::LoadStripBitmap(int strip) {
  static constexpr UINT kIds[] = {kStrip0BitmapId, kStrip1BitmapId, kStrip2BitmapId};
  stripBitmap_ = strip >= 0 && strip <= 2 ? LoadBitmapW(instance_, MAKEINTRESOURCEW(kIds[strip]))
                                          : nullptr;
  return stripBitmap_;
}

// With 7 cells per group, icon 16 is group 2, position 2; if there are only 2 groups, the group is
// held at 1.
void CKVUIHelper::GetStripCell(int icon, int* group, int* position, int cellsPerGroup,
                               int groupCount) {
  if (group == nullptr || position == nullptr || cellsPerGroup <= 0) return;
  int g = icon / cellsPerGroup;
  *group = g < groupCount ? g : groupCount - 1;
  *position = icon % cellsPerGroup;
}

// Margin 4, gap 8 and width 12 put column 2 at 4 + 20 * 2 = 44.
void CKVUIHelper::GetStripCellOrigin(int* x, int* y, const StripInfo* info) {
  if (x == nullptr || y == nullptr || info == nullptr) return;
  *x = info->margin + (info->horizontalGap + info->cellWidth) * info->lastColumn;
  *y = info->margin + (info->verticalGap + info->cellHeight) * info->lastRow;
}

int CKVUIHelper::DrawStripIcon(int strip, int icon, HDC dc, int x, int y) {
  StripInfo* info = GetStripInfo(strip);
  if (info == nullptr) return 1;
  // Only the cells of the strip are pictures; other numbers draw nothing.
  if (icon <= 0 || icon >= info->cellsPerGroup * info->groupCount || stripBitmap_ == nullptr)
    return 1;
  // The group becomes the column and the position the row, so consecutive icons run down a column.
  GetStripCell(icon, &info->lastColumn, &info->lastRow, info->cellsPerGroup, info->groupCount);
  int sourceX = 0, sourceY = 0;
  GetStripCellOrigin(&sourceX, &sourceY, info);
  TransparentImage(dc, x, y, info->cellWidth, info->cellHeight, stripBitmap_, sourceX, sourceY,
                   info->cellWidth, info->cellHeight, transparentKey_);
  return 1;
}

int CKVUIHelper::DrawSmallIcon(int icon, HDC dc, const RECT& rect) {
  if (smallIconBitmap_ == nullptr || dc == nullptr) return 0;
  // Small icons lie side by side, so icon 3 starts at x 48; its 16 by 15 pixels are stretched to
  // the rectangle.
  TransparentImage(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   smallIconBitmap_, 16 * icon, 0, 16, 15, kSmallIconTransparent);
  return 1;
}

HIMAGELIST CKVUIHelper::CreateImageList() {
  // Built once and then shared, until DestroyImageList resets the handle.
  if (imageList_ != nullptr) return imageList_;
  imageList_ = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 2, 0);
  if (imageList_ == nullptr) return nullptr;
  for (UINT id : {kHeaderIconAId, kHeaderIconBId}) {
    HICON icon = LoadIconW(instance_, MAKEINTRESOURCEW(id));
    if (icon == nullptr) continue;
    // The list keeps its own copy, so the icon can be destroyed at once. An icon that fails to
    // load is skipped, and the next one takes its index.
    ImageList_AddIcon(imageList_, icon);
    DestroyIcon(icon);
  }
  return imageList_;
}

void CKVUIHelper::DestroyImageList() {
  if (imageList_ != nullptr) ImageList_Destroy(imageList_);
  imageList_ = nullptr;
}
