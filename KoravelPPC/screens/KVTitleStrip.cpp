#include "screens/KVTitleStrip.h"

#include "shell/CKVUIHelper.h"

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
