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

std::u16string KVTextExtent::FitWithEllipsis(HDC dc, const std::u16string& text, int width) {
  if (dc == nullptr) return {};
  if (Width(dc, text) <= width) return text;
  std::u16string candidate;
  for (std::size_t n = text.size(); n >= 1; --n) {
    candidate = text.substr(0, n) + u"...";
    if (Width(dc, candidate) <= width) return candidate;
  }
  while (!candidate.empty() && Width(dc, candidate) > width) candidate.pop_back();
  return candidate;
}

std::u16string KVTextExtent::Fitted(HWND window, const std::u16string& text, int width) {
  HDC dc = GetDC(window);
  if (dc == nullptr) return text;
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
  std::u16string fitted = FitWithEllipsis(dc, text, width);
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return fitted;
}
