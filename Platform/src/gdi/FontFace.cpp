/*
 * Builds a cairo scaled font from a LOGFONT and lays out UTF-16 text with it. The constructor
 * waits for the font warm-up, picks a family, converts the requested height and width to a matrix
 * scale, and derives whole-pixel metrics once. After that only the glyph cache changes: layout
 * locks it, asks glyphOf for each character's glyphs and moves them along a pen that advances in
 * whole pixels.
 */
#include "gdi/FontFace.h"

#include <cmath>
#include <cstring>

#include "gdi/FontFamilies.h"
#include "gdi/FontWarmUp.h"
#include "platform/kernel.h"

namespace platform::gdi {
namespace {

std::u16string FaceName(const LOGFONTW& f) {
  std::u16string name;
  // The bound matters when the name fills the array and has no terminator.
  for (int i = 0; i < LF_FACESIZE && f.lfFaceName[i]; ++i) name += f.lfFaceName[i];
  return name;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // Joins a surrogate pair: D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600 in hexadecimal,
      // written below as the four bytes F0 9F 98 80.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner has no valid UTF-8 form and becomes the replacement
      // character.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::string MappedFamily(const std::u16string& face) { return FontFamilies::Drawn(face); }

const std::vector<std::u16string>& ListedFaces() { return FontFamilies::Listed(); }

FontFace::FontFace(const LOGFONTW& logFont) : logFont_(logFont) {
  // Must come before the family is mapped, since mapping may list the installed fonts through
  // fontconfig, and the configuration has to be in place by then.
  FontWarmUp::Wait();
  std::string family = MappedFamily(FaceName(logFont));
  // Pitch and family bits count only when no face is named. The fixed-pitch test comes second, so
  // it wins when both apply.
  if (logFont.lfFaceName[0] == 0 && (logFont.lfPitchAndFamily & 0xF0) == FF_ROMAN)
    family = "DejaVu Serif";
  if (logFont.lfFaceName[0] == 0 && (logFont.lfPitchAndFamily & 0x03) == FIXED_PITCH)
    family = "DejaVu Sans Mono";
  face_ = cairo_toy_font_face_create(
      family.c_str(), logFont.lfItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
      logFont.lfWeight >= FW_SEMIBOLD ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);

  // Negative heights are the character (em) height, positive ones the cell.
  cairo_scaled_font_t* unit = createScaled(100.0, 1.0);
  cairo_font_extents_t unitExtents;
  cairo_scaled_font_extents(unit, &unitExtents);
  cairo_scaled_font_destroy(unit);
  double cellPerEm = (unitExtents.ascent + unitExtents.descent) / 100.0;
  // Stays in force when lfHeight is zero.
  double em = 12.0;
  if (logFont.lfHeight < 0) em = -logFont.lfHeight;
  if (logFont.lfHeight > 0) em = logFont.lfHeight / cellPerEm;
  em_ = static_cast<int>(std::lround(em));

  double xScale = 1.0;
  if (logFont.lfWidth > 0) {
    // lfWidth is taken as the wanted advance of "x". If the unstretched "x" advances 6 pixels, a
    // width of 9 gives a horizontal scale of 1.5; a zero advance keeps 1.0 and avoids the
    // division.
    cairo_scaled_font_t* natural = createScaled(em, 1.0);
    cairo_text_extents_t x;
    cairo_scaled_font_text_extents(natural, "x", &x);
    cairo_scaled_font_destroy(natural);
    if (x.x_advance > 0) xScale = logFont.lfWidth / x.x_advance;
  }
  scaled_ = createScaled(em, xScale);

  cairo_font_extents_t extents;
  cairo_scaled_font_extents(scaled_, &extents);
  // The 0.01 keeps a tiny excess from costing a whole pixel: 11.005 rounds up to 11, not 12.
  ascent_ = static_cast<int>(std::ceil(extents.ascent - 0.01));
  descent_ = static_cast<int>(std::ceil(extents.descent - 0.01));
  // For a cell height the descent takes what the ascent leaves, so that height() equals lfHeight
  // unless the ascent alone exceeds it.
  if (logFont.lfHeight > 0) descent_ = std::max(0, static_cast<int>(logFont.lfHeight) - ascent_);
  maxWidth_ = static_cast<int>(std::ceil(extents.max_x_advance));
  cairo_text_extents_t x;
  cairo_scaled_font_text_extents(scaled_, "x", &x);
  averageWidth_ = static_cast<int>(std::lround(x.x_advance));
  // Tenths of a degree brought into 0 to 3599, negatives included: -900 becomes 2700, or three
  // quarter turns. The final modulo turns 3500, which rounds to four turns, into 0.
  int escapement = ((logFont.lfEscapement % 3600) + 3600) % 3600;
  quarterTurns_ = static_cast<int>(std::lround(escapement / 900.0)) % 4;
}

FontFace::~FontFace() {
  if (scaled_) cairo_scaled_font_destroy(scaled_);
  if (face_) cairo_font_face_destroy(face_);
}

cairo_scaled_font_t* FontFace::createScaled(double emSize, double xScale) const {
  cairo_matrix_t fontMatrix;
  // Only x is stretched, so the requested width leaves the height alone.
  cairo_matrix_init_scale(&fontMatrix, emSize * xScale, emSize);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  bool plain = logFont_.lfQuality == NONANTIALIASED_QUALITY;
  cairo_font_options_set_antialias(options, plain ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face_, &fontMatrix, &identity, options);
  cairo_font_options_destroy(options);
  return font;
}

void FontFace::fillMetrics(TEXTMETRICW& m) const {
  std::memset(&m, 0, sizeof m);
  m.tmHeight = height();
  m.tmAscent = ascent_;
  m.tmDescent = descent_;
  // Clamped because the rounded cell can be smaller than the em.
  m.tmInternalLeading = std::max(0, height() - em_);
  m.tmExternalLeading = 0;
  m.tmAveCharWidth = averageWidth_;
  m.tmMaxCharWidth = maxWidth_;
  m.tmWeight = logFont_.lfWeight == 0 ? FW_NORMAL : logFont_.lfWeight;
  m.tmDigitizedAspectX = 96;
  m.tmDigitizedAspectY = 96;
  m.tmFirstChar = 0x20;
  m.tmLastChar = 0xFFFC;
  m.tmDefaultChar = u'?';
  m.tmBreakChar = u' ';
  m.tmItalic = logFont_.lfItalic;
  m.tmUnderlined = logFont_.lfUnderline;
  m.tmStruckOut = logFont_.lfStrikeOut;
  bool fixed = MappedFamily(FaceName(logFont_)) == "DejaVu Sans Mono";
  // The low bit set means a variable-pitch font, as the original reports it.
  m.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | 0x04 | (fixed ? FF_MODERN : FF_SWISS));
  m.tmCharSet = logFont_.lfCharSet;
}

// The caller must hold cacheMutex_. The returned reference survives later insertions, because
// unordered_map does not move its elements when it rehashes.
const FontFace::Glyph& FontFace::glyphOf(const char16_t* unit, int units) const {
  // Pairs give keys from 0x10000 up, so they cannot collide with single units.
  char32_t key = units == 2 ? 0x10000 + ((unit[0] - 0xD800) << 10) + (unit[1] - 0xDC00) : unit[0];
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  // If cairo cannot convert the text, this empty entry with zero advance is cached and the
  // character takes no space.
  Glyph entry{{}, 0};
  std::string utf8 = Utf8(std::u16string(unit, units));
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(scaled_, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                       &glyphs, &count, nullptr, nullptr, nullptr) ==
      CAIRO_STATUS_SUCCESS) {
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(scaled_, glyphs, count, &extents);
    entry.glyphs.assign(glyphs, glyphs + count);
    // Whole-pixel advances keep the pen integral, so layout's casts to int lose nothing.
    entry.advance = std::round(extents.x_advance);
    cairo_glyph_free(glyphs);
  }
  return cache_.emplace(key, std::move(entry)).first->second;
}

TextRun FontFace::layout(const char16_t* text, int chars) const {
  TextRun run;
  // A negative count yields an empty run, as the loop below does not execute either.
  run.extents.resize(chars > 0 ? chars : 0);
  run.glyphs.reserve(run.extents.size());
  double pen = 0;
  // Held for the whole run, as glyphOf both reads and fills the cache.
  std::lock_guard lock(cacheMutex_);
  for (int i = 0; i < chars; ++i) {
    int units = 1;
    if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < chars && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000)
      units = 2;
    const Glyph& glyph = glyphOf(text + i, units);
    // Taken by value: shifting the cached glyph itself would spoil its position from pen 0.
    for (cairo_glyph_t g : glyph.glyphs) {
      g.x += pen;
      run.glyphs.push_back(g);
    }
    pen += glyph.advance;
    // Both halves of a pair get the position after it: advances of 7 and then 9 for a pair give
    // extents 7, 16, 16.
    for (int u = 0; u < units; ++u) run.extents[i + u] = static_cast<int>(pen);
    i += units - 1;
  }
  run.width = static_cast<int>(pen);
  return run;
}

}  // namespace platform::gdi
