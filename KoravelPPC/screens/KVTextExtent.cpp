#include "screens/KVTextExtent.h"

#include <climits>
#include <vector>

namespace {

// Whether a pair of surrogates, one letter, starts at `at`.
bool PairStartsAt(const std::u16string& text, std::size_t at) {
  return at + 1 < text.size() && text[at] >= 0xD800 && text[at] < 0xDC00 && text[at + 1] >= 0xDC00 &&
         text[at + 1] < 0xE000;
}

}  // namespace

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

// One layout of the text gives every prefix's width, so the longest prefix
// that fits beside "..." is found without measuring each candidate.
std::u16string KVTextExtent::FitWithEllipsis(HDC dc, const std::u16string& text, int width) {
  if (dc == nullptr) return {};
  const int length = static_cast<int>(text.size());
  std::vector<int> extents(text.size());
  SIZE whole{};
  // A context that cannot measure draws the text whole, as a zero width would.
  if (!GetTextExtentExPointW(dc, text.c_str(), length, INT_MAX, nullptr, extents.data(), &whole)) return text;
  if (whole.cx <= width) return text;
  const int room = width - Width(dc, u"...");
  for (int n = length; n >= 1; --n) {
    // A pair of surrogates is kept whole.
    if (PairStartsAt(text, static_cast<std::size_t>(n - 1))) continue;
    if (extents[n - 1] <= room) return text.substr(0, n) + u"...";
  }
  // Too narrow for a letter beside "...": the first letter, whole, and as
  // many dots as fit, or nothing.
  const std::u16string first = text.substr(0, PairStartsAt(text, 0) ? 2 : 1);
  std::u16string candidate = first + u"...";
  while (candidate.size() > first.size() && Width(dc, candidate) > width) candidate.pop_back();
  return Width(dc, candidate) <= width ? candidate : std::u16string();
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
