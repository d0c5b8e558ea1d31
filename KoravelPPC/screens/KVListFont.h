// A list's own font made from a stored font choice: only a size of 8 to
// 16 (and, where the view asks for it, a face name) makes one; height
// size x DPI / 96, weight 400 or 984 when bold, italic, underline and
// strikeout from the style bits. The row height is then the height + 2.
#pragma once

#include <optional>

#include "model/FontSetting.h"
#include "platform/win32.h"

class KVListFont {
 public:
  static constexpr int kMinSize = 8;
  static constexpr int kMaxSize = 16;
  static constexpr LONG kBoldWeight = 600 | 400;  // 984, as stored fonts have always used

  // The font description, or none when the choice makes no font of its own.
  static std::optional<LOGFONTW> Describe(const FontSetting& setting, int dpi, BYTE charSet,
                                          bool requireFace);

  KVListFont() = default;
  ~KVListFont() { Release(); }
  KVListFont(const KVListFont&) = delete;
  KVListFont& operator=(const KVListFont&) = delete;

  // Sets the font on the list; false (the list keeps its font) when the
  // choice makes none. The list's current character set is kept.
  bool Apply(HWND list, const FontSetting& setting, int dpi, bool requireFace);
  void Release();
  bool HasFont() const { return font_ != nullptr; }
  HFONT Handle() const { return font_; }
  int Height() const { return height_; }
  // WM_MEASUREITEM: height + 2 with a font of its own, else `defaultHeight`.
  int RowHeight(int defaultHeight) const { return font_ ? height_ + 2 : defaultHeight; }

 private:
  HFONT font_ = nullptr;
  int height_ = 0;
};
