/*
 * Turns a stored font choice into a font description, sets the resulting font on a list and owns
 * its handle until the next successful Apply, Release or destruction. A refused choice leaves the
 * earlier font and height untouched.
 */
#include "screens/KVListFont.h"

#include <cstring>

#include "screens/KVControlFont.h"

std::optional<LOGFONTW> KVListFont::Describe(const FontSetting& setting, int dpi, BYTE charSet,
                                             bool requireFace) {
  if (setting.pointSize < kMinSize || setting.pointSize > kMaxSize) return std::nullopt;
  if (requireFace && setting.faceName[0] == 0) return std::nullopt;
  LOGFONTW font{};
  // Size 12 gives 12 at 96 DPI and 24 at 192.
  font.lfHeight = setting.pointSize * dpi / 96;
  font.lfWeight = (setting.style & FontSetting::kBold) ? kBoldWeight : 400;
  font.lfItalic = (setting.style & FontSetting::kItalic) ? 1 : 0;
  font.lfUnderline = (setting.style & FontSetting::kUnderline) ? 1 : 0;
  font.lfStrikeOut = (setting.style & FontSetting::kStrikeOut) ? 1 : 0;
  font.lfCharSet = charSet;
  font.lfOutPrecision = 6;
  font.lfPitchAndFamily = 2;
  static_assert(sizeof font.lfFaceName >= sizeof setting.faceName);
  std::memcpy(font.lfFaceName, setting.faceName, sizeof setting.faceName);
  // The stored name may fill its whole array, so the last character is cut to end the string.
  font.lfFaceName[FontSetting::kFaceChars - 1] = 0;
  return font;
}

bool KVListFont::Apply(HWND list, const FontSetting& setting, int dpi, bool requireFace) {
  if (list == nullptr) return false;
  // Stays 0 when the list gives no device context.
  BYTE charSet = 0;
  HDC dc = GetDC(list);
  if (dc != nullptr) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    charSet = metrics.tmCharSet;
    ReleaseDC(list, dc);
  }
  std::optional<LOGFONTW> font = Describe(setting, dpi, charSet, requireFace);
  if (!font) return false;
  HFONT made = KVControlFont::Apply(*font, list);
  if (made == nullptr) return false;
  // The old font is deleted only after the list has its new one, so the list never holds a deleted
  // handle.
  Release();
  font_ = made;
  height_ = font->lfHeight;
  return true;
}

void KVListFont::Release() {
  if (font_ != nullptr) DeleteObject(font_);
  font_ = nullptr;
  height_ = 0;
}
