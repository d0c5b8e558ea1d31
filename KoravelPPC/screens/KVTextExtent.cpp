#include "screens/KVTextExtent.h"

int KVTextExtent::Width(HDC dc, const std::u16string& text) {
  SIZE size{};
  if (dc == nullptr || text.empty()) return 0;
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int KVTextExtent::Width(HWND window, HFONT font, const std::u16string& text) {
  HDC dc = GetDC(window);
  if (dc == nullptr) return 0;
  HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
  const int width = Width(dc, text);
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return width;
}
