#include "screens/KVStripBitmap.h"

#include "shell/CKVUIHelper.h"

bool KVStripBitmap::Load() {
  Release();
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  bitmap_ = helper.LoadStripBitmap(0);
  cells_ = bitmap_ != nullptr ? helper.GetStripInfo(0) : nullptr;
  return bitmap_ != nullptr;
}

void KVStripBitmap::Release() {
  if (bitmap_ != nullptr) {
    CKVUIHelper::GetInstance().ForgetStripBitmap(bitmap_);
    DeleteObject(bitmap_);
  }
  bitmap_ = nullptr;
  cells_ = nullptr;
}
