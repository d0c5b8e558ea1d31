// Icon strip 0 loaded for a view's list: KVIconStrips draws its cells
// while it is loaded; deleted (and forgotten there) with the view.
#pragma once

#include "platform/win32.h"

struct StripInfo;

class KVStripBitmap {
 public:
  KVStripBitmap() = default;
  ~KVStripBitmap() { Release(); }
  KVStripBitmap(const KVStripBitmap&) = delete;
  KVStripBitmap& operator=(const KVStripBitmap&) = delete;

  // False without the strip.
  bool Load();
  void Release();
  HBITMAP Bitmap() const { return bitmap_; }
  const StripInfo* Cells() const { return cells_; }

 private:
  HBITMAP bitmap_ = nullptr;
  const StripInfo* cells_ = nullptr;
};
