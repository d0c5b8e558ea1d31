/*
 * Fills a drop-down list through window messages and works out how wide its closed field must be.
 * WidthForChoices measures the texts already in the list in the control's current font, so choices
 * and font have to be set before it is called.
 */
#include "screens/KVComboBox.h"

#include <algorithm>

#include "screens/KVTextExtent.h"
#include "screens/KVUserMessage.h"

namespace {

constexpr int kChoiceChars = 99;

}  // namespace

void KVComboBox::AddText(HWND combo, const std::u16string& text) {
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void KVComboBox::AddText(HWND combo, UINT textId) { AddText(combo, KVUserMessage::LoadText(textId, kChoiceChars)); }

void KVComboBox::AddTexts(HWND combo, UINT firstTextId, int count) {
  for (int i = 0; i < count; ++i) AddText(combo, firstTextId + static_cast<UINT>(i));
}

int KVComboBox::Selection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

int KVComboBox::WidthForChoices(HWND combo, int width) {
  if (combo == nullptr) return width;
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0));
  int widest = 0;
  const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    WCHAR text[kChoiceChars + 1] = {};
    // CB_GETLBTEXT takes no buffer size, so a longer text would overrun `text`; such a choice is
    // left out of the measure.
    if (SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) > kChoiceChars) continue;
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    widest = std::max(widest, KVTextExtent::Width(combo, font, text));
  }
  // Without a measured text the caller's width stands.
  if (widest == 0) return width;
  HDC dc = GetDC(combo);
  const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
  if (dc != nullptr) ReleaseDC(combo, dc);
  // The field's borders, its text's inset on either side and the arrow.
  const int room = 2 + 2 * (3 * dpi / 96) + GetSystemMetrics(SM_CXVSCROLL);
  // At 96 DPI the room is 2 + 6 pixels and the arrow; the field is never made narrower than asked.
  return std::max(width, widest + room);
}
