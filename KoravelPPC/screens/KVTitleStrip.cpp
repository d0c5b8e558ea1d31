/*
 * Paints a view's title in a bold font derived from the metrics of the one selected into the
 * context, and the line beneath it. Paint loads the string and goes through PaintText to
 * PaintTextBefore, which does the drawing and then restores the context's font, text colour and
 * background mode. Height and the painting share StripHeight and the same minimum font height, so
 * the height reported matches the box drawn in. The title colour is one setting shared by all
 * strips.
 */
#include "screens/KVTitleStrip.h"

#include <algorithm>

#include "screens/KVUserMessage.h"
#include "shell/CKVUIHelper.h"

namespace {

constexpr int kTitleChars = 100;
constexpr int kMinFontHeight = 15;
constexpr int kMinStripHeight = 20;
constexpr int kMinHighResStripHeight = 40;

// The strip holds a title of `fontHeight`, at least 20 pixels (40 on a
// high-resolution screen).
int StripHeight(int fontHeight) {
  // A font of 15 gives 20, or 40 on a high-resolution screen; one of 45 gives 45 on both.
  int height = fontHeight > kMinStripHeight ? fontHeight : kMinStripHeight;
  if (CKVUIHelper::IsHighResScreen() && height < kMinHighResStripHeight) height = kMinHighResStripHeight;
  return height;
}

// 0 stands for the caption colour, so black, which is also 0, cannot be chosen.
COLORREF g_titleColour = 0;

}  // namespace

void KVTitleStrip::SetColour(COLORREF colour) { g_titleColour = colour; }

int KVTitleStrip::SeparatorY(const KVLayout& layout, KVSeparator rule) {
  switch (rule) {
    case KVSeparator::kNone: return -1;
    case KVSeparator::kAt20: return 20;
    case KVSeparator::kAt25: return 25;
    case KVSeparator::kAt20Or28: return layout.Pick(20, 28);
    case KVSeparator::kAt20Or32: return layout.Pick(20, 32);
    // High resolution is tested before square, so a screen that is both gets 32 here but 28 under
    // kAt20Or32SquareAt28.
    case KVSeparator::kAt20Or32Or28: return layout.IsHighRes() ? 32 : layout.IsSquare() ? 28 : 20;
    case KVSeparator::kAtScaled20: return layout.S(20);
    case KVSeparator::kAt20Or32SquareAt28: return layout.IsSquare() ? 28 : layout.Pick(20, 32);
  }
  return -1;
}

void KVTitleStrip::Paint(HWND window, HDC dc, UINT stringId) {
  if (window == nullptr || dc == nullptr) return;
  PaintText(window, dc, KVUserMessage::LoadText(stringId, kTitleChars).c_str());
}

int KVTitleStrip::Height(HDC dc) {
  TEXTMETRICW metrics{};
  if (dc == nullptr || !GetTextMetricsW(dc, &metrics)) return StripHeight(kMinFontHeight);
  return StripHeight(metrics.tmHeight < kMinFontHeight ? kMinFontHeight : metrics.tmHeight);
}

void KVTitleStrip::PaintText(HWND window, HDC dc, const WCHAR* text) { PaintTextBefore(window, dc, text, -1); }

void KVTitleStrip::PaintTextBefore(HWND window, HDC dc, const WCHAR* text, int right) {
  if (window == nullptr || dc == nullptr || text == nullptr) return;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  LOGFONTW font{};
  // A positive lfHeight asks for a cell height, the same measure as tmHeight.
  font.lfHeight = metrics.tmHeight < kMinFontHeight ? kMinFontHeight : metrics.tmHeight;
  font.lfWidth = metrics.tmAveCharWidth;
  font.lfWeight = 600;
  font.lfCharSet = metrics.tmCharSet;
  font.lfOutPrecision = 6;
  font.lfPitchAndFamily = 2;
  HFONT bold = CreateFontIndirectW(&font);
  if (bold == nullptr) return;
  HGDIOBJ previousFont = SelectObject(dc, bold);
  const COLORREF colour = g_titleColour != 0 ? g_titleColour : GetSysColor(COLOR_ACTIVECAPTION);
  const COLORREF previousColour = SetTextColor(dc, colour);
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  RECT client{};
  GetClientRect(window, &client);
  // A negative `right` means no limit; otherwise the box stops at `right` or the client edge,
  // whichever comes first.
  RECT box{client.left + 2, client.top, right >= 0 ? std::min(client.right, right) : client.right,
           client.top + StripHeight(font.lfHeight)};
  DrawTextW(dc, text, -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SetBkMode(dc, previousMode);
  SetTextColor(dc, previousColour);
  // The bold font must leave the context before it is deleted.
  SelectObject(dc, previousFont);
  DeleteObject(bold);
}

void KVTitleStrip::PaintSeparator(HDC dc, const RECT& area, int y) {
  MoveToEx(dc, area.left, y, nullptr);
  // LineTo leaves out its end point, so the pixel at area.right is not drawn.
  LineTo(dc, area.right, y);
}

void KVTitleStrip::PaintWithSeparator(HWND window, HDC dc, UINT stringId, const RECT& area,
                                      int separatorY) {
  Paint(window, dc, stringId);
  if (separatorY >= 0) PaintSeparator(dc, area, separatorY);
}
