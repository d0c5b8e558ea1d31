// A font as the text functions use it: the face the LOGFONT names mapped to
// an installed family, scaled to the asked height and width.
#pragma once

#include <cairo.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"

namespace platform::gdi {

// The installed family drawn for a face name (FontFamilies::Drawn).
std::string MappedFamily(const std::u16string& face);
// Faces listed by EnumFontFamiliesExW, in order (FontFamilies::Listed).
const std::vector<std::u16string>& ListedFaces();

struct TextRun {
  std::vector<cairo_glyph_t> glyphs;
  std::vector<int> extents;  // pen position after each UTF-16 unit
  int width = 0;
};

class FontFace {
 public:
  explicit FontFace(const LOGFONTW& logFont);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const LOGFONTW& logFont() const { return logFont_; }
  cairo_scaled_font_t* scaled() const { return scaled_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int height() const { return ascent_ + descent_; }
  int emHeight() const { return em_; }
  int averageWidth() const { return averageWidth_; }
  int maxWidth() const { return maxWidth_; }
  // Quarter turns counter-clockwise from the escapement (0 or 1 in use).
  int quarterTurns() const { return quarterTurns_; }
  void fillMetrics(TEXTMETRICW& metrics) const;

  // Glyphs laid out from pen position 0 on the baseline.
  TextRun layout(const char16_t* text, int chars) const;

 private:
  cairo_scaled_font_t* createScaled(double emSize, double xScale) const;
  struct Glyph {
    std::vector<cairo_glyph_t> glyphs;  // positioned from pen 0
    double advance;
  };
  const Glyph& glyphOf(const char16_t* unit, int units) const;

  mutable std::mutex cacheMutex_;
  mutable std::unordered_map<char32_t, Glyph> cache_;

  LOGFONTW logFont_;
  cairo_font_face_t* face_ = nullptr;
  cairo_scaled_font_t* scaled_ = nullptr;
  int ascent_ = 0;
  int descent_ = 0;
  int em_ = 0;
  int averageWidth_ = 0;
  int maxWidth_ = 0;
  int quarterTurns_ = 0;
};

}  // namespace platform::gdi
