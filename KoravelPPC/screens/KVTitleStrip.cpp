#include "screens/KVTitleStrip.h"

#include "shell/CKVUIHelper.h"

int KVTitleStrip::SeparatorY(const KVLayout& layout, KVSeparator rule) {
  switch (rule) {
    case KVSeparator::kNone: return -1;
    case KVSeparator::kAt20: return 20;
    case KVSeparator::kAt25: return 25;
    case KVSeparator::kAt20Or28: return layout.Pick(20, 28);
    case KVSeparator::kAt20Or32: return layout.Pick(20, 32);
    case KVSeparator::kAt20Or32Or28: return layout.IsHighRes() ? 32 : layout.IsSquare() ? 28 : 20;
    case KVSeparator::kAtScaled20: return layout.S(20);
    case KVSeparator::kAt20Or32SquareAt28: return layout.IsSquare() ? 28 : layout.Pick(20, 32);
  }
  return -1;
}

void KVTitleStrip::Paint(HWND window, HDC dc, UINT stringId) {
  CKVUIHelper::GetInstance().PaintTitle(window, dc, stringId);
}

void KVTitleStrip::PaintText(HWND window, HDC dc, const WCHAR* text) {
  CKVUIHelper::GetInstance().PaintTitleText(window, dc, text);
}

void KVTitleStrip::PaintSeparator(HDC dc, const RECT& area, int y) {
  MoveToEx(dc, area.left, y, nullptr);
  LineTo(dc, area.right, y);
}

void KVTitleStrip::PaintWithSeparator(HWND window, HDC dc, UINT stringId, const RECT& area,
                                      int separatorY) {
  Paint(window, dc, stringId);
  if (separatorY >= 0) PaintSeparator(dc, area, separatorY);
}
