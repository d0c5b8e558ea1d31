/*
 * Keeps icon strip 0's bitmap and cell table as a pair, the cells null whenever the bitmap is.
 */
#include "screens/KVStripBitmap.h"

#include "screens/KVIconStrips.h"

bool KVStripBitmap::Load() {
  Release();
  bitmap_ = KVIconStrips::Load(0);
  cells_ = bitmap_ != nullptr ? KVIconStrips::Cells(0) : nullptr;
  return bitmap_ != nullptr;
}

void KVStripBitmap::Release() {
  if (bitmap_ != nullptr) {
    // Forgotten while the handle is still valid.
    KVIconStrips::Forget(bitmap_);
    DeleteObject(bitmap_);
  }
  bitmap_ = nullptr;
  cells_ = nullptr;
}
