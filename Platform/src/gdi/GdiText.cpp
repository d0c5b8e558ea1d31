// Text: metrics, extents, output and formatted drawing.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/DeviceContext.h"
#include "gdi/FontFace.h"
#include "gdi/Painter.h"
#include "platform/gdi.h"

using namespace platform::gdi;

namespace {

// A negative count means the text ends at its terminator; null text has length 0 whatever the
// count.
int Length(LPCWSTR text, int chars) {
  if (!text) return 0;
  if (chars >= 0) return chars;
  int n = 0;
  while (text[n]) ++n;
  return n;
}

// Draws one run with its cell's top-left at logical (x, y), clipped to
// `limit` (logical) when given.
void OutputRun(DeviceContext& dc, const FontFace& font, const TextRun& run, int x, int y,
               const RECT* limit, bool opaqueCell) {
  // Works on a copy of the clip, so the limit holds for this run alone.
  Region clip = dc.clip();
  if (limit) clip.intersect(dc.toSurface(*limit));
  Painter painter(*dc.surface, clip);
  int sx = dc.toSurfaceX(x), sy = dc.toSurfaceY(y);
  if (opaqueCell) {
    // At one quarter turn the text runs upwards from the point, so width and height swap. A run 50
    // wide in a font 13 high at (100, 200) covers (100, 150) to (113, 200), against (100, 200) to
    // (150, 213) when level.
    RECT cell = font.quarterTurns() == 1 ? RECT{sx, sy - run.width, sx + font.height(), sy}
                                         : RECT{sx, sy, sx + run.width, sy + font.height()};
    painter.fillRect(cell, ToPixel(dc.state.bkColor));
  }
  painter.text(font, run, sx, sy, ToPixel(dc.state.textColor));
}

// A line of text with its layout, made once for its measure and its drawing.
struct Line {
  std::u16string text;
  int width = 0;
  TextRun run;
};

int Measure(const FontFace& font, const std::u16string& text) {
  return font.layout(text.data(), static_cast<int>(text.size())).width;
}

// Drops each single '&' and turns a doubled one into a literal '&', so "Save && &Exit" becomes
// "Save & Exit". The second of a pair is skipped, or it would be taken for a prefix itself.
std::u16string StripPrefixes(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// The text cut to fit `width` with "...", given its layout `run`, which is
// wider than that.
std::u16string WithEllipsis(const FontFace& font, const std::u16string& text, const TextRun& run, int width) {
  int dots = Measure(font, u"...");
  // The extents are running widths, so characters come off the end until the rest and the dots
  // fit. With extents 10, 20, 30, 40, dots of 6 and a width of 30, 46 and 36 are too wide and 26
  // fits, so two characters stay. If none fits, the dots stand alone.
  size_t keep = text.size();
  while (keep > 0 && run.extents[keep - 1] + dots > width) --keep;
  return text.substr(0, keep) + u"...";
}

// Fills lines greedily, a word at a time. With words 30 wide, spaces of 5 and a width of 70, two
// words take 65 and stay together, while a third would make 100 and starts the next line. A single
// word wider than the line is not split. The lines carry text only; BreakLines adds their layout.
void WrapParagraph(const FontFace& font, const std::u16string& paragraph, int width,
                   std::vector<Line>& lines) {
  std::u16string current;
  size_t i = 0;
  // An empty paragraph still takes up a line, which keeps blank lines in the text.
  if (paragraph.empty()) {
    lines.push_back(Line{});
    return;
  }
  while (i < paragraph.size()) {
    size_t wordEnd = paragraph.find(u' ', i);
    if (wordEnd == std::u16string::npos) wordEnd = paragraph.size();
    std::u16string word = paragraph.substr(i, wordEnd - i);
    std::u16string candidate = current.empty() ? word : current + u" " + word;
    if (!current.empty() && Measure(font, candidate) > width) {
      lines.push_back(Line{current, 0, {}});
      current = word;
    } else {
      current = candidate;
    }
    // Steps over the space as well, so a space at a break appears on neither line.
    i = wordEnd + 1;
  }
  lines.push_back(Line{current, 0, {}});
}

// Splits the text into lines, then lays each one out once. The result holds at least one line,
// even for empty text.
std::vector<Line> BreakLines(const FontFace& font, const std::u16string& text, UINT format,
                             int width) {
  std::vector<Line> lines;
  // Line ends are removed without a space in their place, and DT_WORDBREAK has no effect here.
  if (format & DT_SINGLELINE) {
    std::u16string flat;
    for (char16_t c : text)
      if (c != u'\r' && c != u'\n') flat += c;
    lines.push_back(Line{flat, 0, {}});
  } else {
    size_t start = 0;
    // The comparison includes the end of the text, so a final newline gives a last empty line:
    // "a\n" makes two lines.
    while (start <= text.size()) {
      size_t end = text.find(u'\n', start);
      if (end == std::u16string::npos) end = text.size();
      std::u16string paragraph = text.substr(start, end - start);
      // A carriage return before the newline belongs to the line end and is not drawn.
      if (!paragraph.empty() && paragraph.back() == u'\r') paragraph.pop_back();
      if (format & DT_WORDBREAK)
        WrapParagraph(font, paragraph, width, lines);
      else
        lines.push_back(Line{paragraph, 0, {}});
      start = end + 1;
      if (end == text.size()) break;
    }
  }
  for (Line& line : lines) {
    line.run = font.layout(line.text.data(), static_cast<int>(line.text.size()));
    if ((format & DT_END_ELLIPSIS) && line.run.width > width) {
      // The shortened text needs a new layout, since width and glyphs must match what is drawn.
      line.text = WithEllipsis(font, line.text, line.run, width);
      line.run = font.layout(line.text.data(), static_cast<int>(line.text.size()));
    }
    line.width = line.run.width;
  }
  return lines;
}

}  // namespace

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics) {
  auto c = FindDc(dc);
  if (!c || !metrics) return FALSE;
  c->font()->fillMetrics(*metrics);
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int chars, LPSIZE size) {
  auto c = FindDc(dc);
  // Null text is accepted with a count of 0; the height is then still that of the font.
  if (!c || !size || chars < 0 || (!text && chars > 0)) return FALSE;
  auto font = c->font();
  TextRun run = font->layout(text, chars);
  *size = SIZE{run.width, font->height()};
  return TRUE;
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int chars, int maxExtent, LPINT fit, LPINT dx,
                           LPSIZE size) {
  auto c = FindDc(dc);
  if (!c || chars < 0 || (!text && chars > 0)) return FALSE;
  auto font = c->font();
  TextRun run = font->layout(text, chars);
  // Counts the characters whose running width stays within the limit: extents 7, 14, 21 and a
  // limit of 15 give 2.
  if (fit) {
    int n = 0;
    while (n < chars && run.extents[n] <= maxExtent) ++n;
    *fit = n;
  }
  if (dx) {
    // With `fit` given, just the entries that fit are written; without it there is one for each
    // character and maxExtent plays no part.
    int limit = fit ? *fit : chars;
    for (int i = 0; i < limit; ++i) dx[i] = run.extents[i];
  }
  // The size is that of the whole text, not of the part that fits.
  if (size) *size = SIZE{run.width, font->height()};
  return TRUE;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT chars,
                 const int* dx) {
  auto c = FindDc(dc);
  if (!c || (!text && chars > 0)) return FALSE;
  auto font = c->font();
  // The rectangle is painted before the text, or it would cover it. It also replaces the cell
  // background further down.
  if ((options & ETO_OPAQUE) && rect) {
    Painter(*c->surface, c->clip()).fillRect(c->toSurface(*rect), ToPixel(c->state.bkColor));
  }
  TextRun run = font->layout(text, static_cast<int>(chars));
  if (dx) {
    // Caller-given advances replace the font's.
    int pen = 0;
    size_t glyph = 0;
    // Places each glyph at the sum of the advances before it: 8, 6, 7 give positions 0, 8, 14 and
    // a width of 21. The alignment below relies on this new width.
    for (UINT i = 0; i < chars && glyph < run.glyphs.size(); ++i, ++glyph) {
      run.glyphs[glyph].x = pen;
      pen += dx[i];
    }
    run.width = pen;
  }
  UINT align = c->state.textAlign;
  // TA_CENTER contains the TA_RIGHT bit, so it is compared in full and tested first; otherwise
  // centred text would be taken for right-aligned.
  if ((align & TA_CENTER) == TA_CENTER)
    x -= run.width / 2;
  else if (align & TA_RIGHT)
    x -= run.width;
  // The same holds for TA_BASELINE, which contains the TA_BOTTOM bit.
  if ((align & TA_BASELINE) == TA_BASELINE)
    y -= font->ascent();
  else if (align & TA_BOTTOM)
    y -= font->height();
  bool opaqueCell = c->state.bkMode == OPAQUE && !(options & ETO_OPAQUE);
  OutputRun(*c, *font, run, x, y, (options & ETO_CLIPPED) ? rect : nullptr, opaqueCell);
  return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int chars) {
  // Checked before the cast, which would turn a negative count into a huge one.
  if (chars < 0) return FALSE;
  return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(chars), nullptr);
}

// Prepares the text, breaks it into lines and then either measures or draws them. It returns the
// distance from the top of the rectangle to the bottom of the last line.
int DrawTextW(HDC dc, LPCWSTR text, int chars, LPRECT rect, UINT format) {
  auto c = FindDc(dc);
  if (!c || !rect) return 0;
  auto font = c->font();
  std::u16string content(text ? text : u"", Length(text, chars));
  if (!(format & DT_NOPREFIX)) content = StripPrefixes(content);
  int width = rect->right - rect->left;
  std::vector<Line> lines = BreakLines(*font, content, format, width);
  int lineHeight = font->height();
  int total = lineHeight * static_cast<int>(lines.size());

  // Measuring ends here without drawing. Left and top stay, and the lines were already broken at
  // the old width, so a word wider than that makes the rectangle grow.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }

  int top = rect->top;
  // Vertical placement applies to single lines only. In a rectangle 30 high, a line of 14 starts 8
  // down when centred, and the call returns 8 + 14 = 22.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      top = rect->bottom - lineHeight;
  }
  const RECT* limit = (format & DT_NOCLIP) ? nullptr : rect;
  bool opaqueCell = c->state.bkMode == OPAQUE;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    int x = rect->left;
    if (format & DT_CENTER)
      x = rect->left + (width - line.width) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - line.width;
    OutputRun(*c, *font, line.run, x, top + static_cast<int>(i) * lineHeight, limit, opaqueCell);
  }
  return (top - rect->top) + total;
}

namespace {

// Calls back once for each listed face, or just for the one named, until the callback returns 0.
// The result is the callback's last answer, or 1 if no face matched.
int Enumerate(HDC dc, const std::u16string& only, FONTENUMPROCW callback, LPARAM param) {
  (void)dc;
  int result = 1;
  for (const std::u16string& face : ListedFaces()) {
    if (!only.empty()) {
      std::u16string a = only, b = face;
      // Folds ASCII letters only; other characters must match exactly.
      for (auto& ch : a) ch = static_cast<char16_t>(ch < 128 ? std::tolower(ch) : ch);
      for (auto& ch : b) ch = static_cast<char16_t>(ch < 128 ? std::tolower(ch) : ch);
      if (a != b) continue;
    }
    LOGFONTW font;
    std::memset(&font, 0, sizeof font);
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfPitchAndFamily = face == u"Courier New" ? (FIXED_PITCH | FF_MODERN)
                            : face == u"Times New Roman" ? (VARIABLE_PITCH | FF_ROMAN)
                                                         : (VARIABLE_PITCH | FF_SWISS);
    std::copy(face.begin(), face.end(), font.lfFaceName);
    // A real face is made so that the callback gets its actual metrics.
    FontFace made(font);
    TEXTMETRICW metrics;
    made.fillMetrics(metrics);
    result = callback(&font, &metrics, TRUETYPE_FONTTYPE, param);
    if (result == 0) break;
  }
  return result;
}

}  // namespace

int EnumFontFamiliesExW(HDC dc, LPLOGFONTW filter, FONTENUMPROCW callback, LPARAM param,
                        DWORD flags) {
  (void)flags;
  if (!callback) return 0;
  std::u16string only;
  // Only the face name of the filter is used. The length check is needed because a name may fill
  // the array without a terminator.
  if (filter)
    for (int i = 0; i < LF_FACESIZE && filter->lfFaceName[i]; ++i) only += filter->lfFaceName[i];
  return Enumerate(dc, only, callback, param);
}

// A null family lists all the faces, as an empty name does.
int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW callback, LPARAM param) {
  if (!callback) return 0;
  return Enumerate(dc, family ? std::u16string(family) : std::u16string(), callback, param);
}
