/*
 * Creates a font, sets it on a control and hands it to the caller. ApplySerif only fills in a
 * description and leaves the rest to Apply.
 */
#include "screens/KVControlFont.h"

#include <cstring>

#include "shell/CKVUIHelper.h"

HFONT KVControlFont::Apply(const LOGFONTW& font, HWND control) {
  if (control == nullptr) return nullptr;
  HFONT created = CreateFontIndirectW(&font);
  if (created == nullptr) return nullptr;
  // WM_SETFONT doesn't pass ownership to the control, so the font must outlive its use there.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(created), TRUE);
  return created;
}

HFONT KVControlFont::ApplySerif(HWND control) {
  const int dpi = static_cast<int>(CKVUIHelper::GetDpi(control) & 0xFFFF);
  LOGFONTW font{};
  font.lfHeight = 16 * dpi / 96;
  font.lfWidth = 8 * dpi / 96;
  font.lfWeight = 600;
  font.lfOutPrecision = 6;
  font.lfPitchAndFamily = 0x51;
  const char16_t face[] = u"Times New Roman";
  // The size in bytes includes the terminating null.
  std::memcpy(font.lfFaceName, face, sizeof face);
  return Apply(font, control);
}
