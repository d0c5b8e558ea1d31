/*
 * Checks the GDI functions by drawing on small in-memory bitmaps and then counting pixels, reading
 * single ones or measuring the extent of the ink. Tests of shapes, raster operations and bitmaps
 * expect exact counts, while those of text compare widths and heights with each other or allow a
 * pixel of slack, since glyph shapes depend on the font. GDI objects must leave their context
 * before they are deleted, so the tests select something else first. The screen settings are
 * shared beyond a single test, so tests that change them reset them before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "gdi/ScreenConfig.h"
#include "platform/gdi.h"

namespace {

// A memory context on a white bitmap.
class Canvas {
 public:
  // The fill gives every test a known start: counts of white and inkBounds both take white as
  // untouched.
  Canvas(int width = 64, int height = 64) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The old bitmap goes back in first, because DeleteObject refuses a bitmap that is still
  // selected.
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
  int count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += at(x, y) == c;
    return n;
  }
  std::set<COLORREF> colours() const {
    std::set<COLORREF> all;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) all.insert(at(x, y));
    return all;
  }
  // Smallest rectangle around all pixels that are not white, with right and bottom outside it as
  // in any RECT. A single dot at (3, 4) gives {3, 4, 4, 5}. It starts inside out, so a blank
  // canvas returns right and bottom as -1.
  RECT inkBounds() const {
    RECT r{width_, height_, -1, -1};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (at(x, y) != RGB(255, 255, 255)) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A positive height asks for the height of the whole cell, a negative one for that of the em
// square. The zeroed structure also ends the copied name, so the face must be shorter than
// lfFaceName.
LOGFONTW Font(const char16_t* face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONTW f;
  std::memset(&f, 0, sizeof f);
  f.lfHeight = height;
  f.lfWeight = weight;
  for (int i = 0; face[i]; ++i) f.lfFaceName[i] = face[i];
  return f;
}

TEST(GdiShapes, FillsAndFramesCoverExactlyTheirPixels) {
  Canvas c;
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{2, 3, 6, 8};
  FillRect(c.dc(), &r, red);
  EXPECT_EQ(c.count(kRed), 4 * 5);
  EXPECT_EQ(c.at(5, 7), kRed);
  EXPECT_EQ(c.at(6, 7), kWhite);  // right and bottom are outside
  RECT f{10, 10, 14, 14};
  FrameRect(c.dc(), &f, red);
  // A frame one pixel thick around 4 by 4 pixels has 16 - 4 = 12 of them, added to the 20 of the
  // filled rectangle.
  EXPECT_EQ(c.count(kRed), 20 + 12);
  DeleteObject(red);
}

TEST(GdiShapes, LinesLeaveOutTheirEndPointAndHonourPenWidth) {
  Canvas c;
  HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
  HGDIOBJ old = SelectObject(c.dc(), pen);
  MoveToEx(c.dc(), 1, 1, nullptr);
  LineTo(c.dc(), 11, 1);
  // Columns 1 to 10 are drawn and 11 is left out, so joined lines do not draw their shared point
  // twice.
  EXPECT_EQ(c.count(kBlack), 10);
  EXPECT_EQ(c.at(11, 1), kWhite);
  POINT diagonal[] = {{20, 20}, {30, 30}};
  Polyline(c.dc(), diagonal, 2);
  // The diagonal adds one pixel for each step from (20, 20) to (29, 29), again without its end.
  EXPECT_EQ(c.count(kBlack), 20);
  EXPECT_EQ(c.at(25, 25), kBlack);
  HPEN wide = CreatePen(PS_SOLID, 3, kRed);
  // This also takes the first pen out of the context, so that both pens can be deleted once the
  // original is back.
  SelectObject(c.dc(), wide);
  MoveToEx(c.dc(), 40, 10, nullptr);
  LineTo(c.dc(), 40, 20);
  EXPECT_EQ(c.count(kRed), 3 * 10);
  SelectObject(c.dc(), old);
  DeleteObject(pen);
  DeleteObject(wide);
}

TEST(GdiShapes, RectangleUsesPenOutlineAndBrushInside) {
  Canvas c;
  HGDIOBJ oldPen = SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ oldBrush = SelectObject(c.dc(), red);
  Rectangle(c.dc(), 0, 0, 10, 10);
  // The outline lies inside the 10 by 10 box: 100 pixels less the 8 by 8 interior leaves 36 for
  // the pen and 64 for the brush.
  EXPECT_EQ(c.count(kBlack), 36);
  EXPECT_EQ(c.count(kRed), 64);
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(c.dc(), 20, 20, 30, 30);
  // With the null brush the interior keeps what was there before.
  EXPECT_EQ(c.at(25, 25), kWhite);
  SelectObject(c.dc(), oldPen);
  SelectObject(c.dc(), oldBrush);
  DeleteObject(red);
}

TEST(GdiShapes, EllipsesAndPiesAreNotAntiAliased) {
  Canvas c;
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(c.dc(), red);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  Ellipse(c.dc(), 2, 2, 40, 30);
  // The two last points set the radial lines from the centre (35, 47): one goes straight right,
  // the other straight up. Counter-clockwise between them lies the upper right quarter.
  Pie(c.dc(), 10, 32, 60, 62, 60, 47, 35, 32);
  // Comparing the whole set catches smoothing anywhere on the edges, as one blended shade would be
  // a fourth colour.
  EXPECT_EQ(c.colours(), (std::set<COLORREF>{kWhite, kBlack, kRed}));
  EXPECT_EQ(c.at(21, 16), kRed);
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

TEST(GdiShapes, FocusRectangleDrawnTwiceDisappears) {
  Canvas c;
  HBRUSH red = CreateSolidBrush(kRed);
  // Half red and half white, so that the frame crosses both colours and has to restore each of
  // them.
  RECT half{0, 0, 32, 64};
  FillRect(c.dc(), &half, red);
  RECT r{5, 5, 50, 40};
  DrawFocusRect(c.dc(), &r);
  // Inverted red is no longer red, so the first call must lower the count. Inverting the same
  // pixels again brings back both halves exactly.
  EXPECT_NE(c.count(kRed), 32 * 64);
  DrawFocusRect(c.dc(), &r);
  EXPECT_EQ(c.count(kRed), 32 * 64);
  EXPECT_EQ(c.count(kWhite), 32 * 64);
  DeleteObject(red);
}

// A raster operation and the colour it must give for the fixed source and destination of the test
// below.
struct RopCase {
  DWORD rop;
  COLORREF expected;
};

class GdiRops : public ::testing::TestWithParam<RopCase> {};

TEST_P(GdiRops, CombineSourceAndDestination) {
  // Destination 0x0F0F0F-ish blue-green, source red.
  Canvas source(4, 4), dest(4, 4);
  HBRUSH s = CreateSolidBrush(RGB(0xF0, 0x0F, 0x33));
  HBRUSH d = CreateSolidBrush(RGB(0x3C, 0x3C, 0x3C));
  RECT all{0, 0, 4, 4};
  FillRect(source.dc(), &all, s);
  FillRect(dest.dc(), &all, d);
  // The selected brush is the pattern operand, which is why PATCOPY expects black.
  SelectObject(dest.dc(), GetStockObject(BLACK_BRUSH));
  BitBlt(dest.dc(), 0, 0, 4, 4, source.dc(), 0, 0, GetParam().rop);
  EXPECT_EQ(dest.at(1, 1), GetParam().expected) << std::hex << GetParam().rop;
  SelectObject(dest.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(s);
  DeleteObject(d);
}

// Expected values follow channel by channel from source F0 0F 33 and destination 3C 3C 3C. For
// SRCAND, F0 & 3C = 30, 0F & 3C = 0C and 33 & 3C = 30; for SRCINVERT, F0 ^ 3C = CC.
INSTANTIATE_TEST_SUITE_P(
    Table, GdiRops,
    ::testing::Values(RopCase{SRCCOPY, RGB(0xF0, 0x0F, 0x33)}, RopCase{SRCAND, RGB(0x30, 0x0C, 0x30)},
                      RopCase{SRCPAINT, RGB(0xFC, 0x3F, 0x3F)}, RopCase{SRCINVERT, RGB(0xCC, 0x33, 0x0F)},
                      RopCase{NOTSRCCOPY, RGB(0x0F, 0xF0, 0xCC)}, RopCase{DSTINVERT, RGB(0xC3, 0xC3, 0xC3)},
                      RopCase{BLACKNESS, RGB(0, 0, 0)}, RopCase{WHITENESS, RGB(255, 255, 255)},
                      RopCase{PATCOPY, RGB(0, 0, 0)}));

TEST(GdiBitmaps, TransparentImageSkipsTheKeyColour) {
  Canvas source(8, 8), dest(8, 8);
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  HBRUSH red = CreateSolidBrush(kRed);
  RECT all{0, 0, 8, 8}, dot{2, 2, 4, 4};
  FillRect(source.dc(), &all, yellow);
  FillRect(source.dc(), &dot, red);
  TransparentImage(dest.dc(), 0, 0, 8, 8, source.bitmap(), 0, 0, 8, 8, RGB(255, 255, 0));
  // Only the 2 by 2 dot is copied; the other 64 - 4 = 60 pixels of the destination stay white.
  EXPECT_EQ(dest.count(kRed), 4);
  EXPECT_EQ(dest.count(kWhite), 60);
  // The 4 by 4 part that starts at the dot is doubled in both directions, so its 4 red pixels
  // become 16.
  StretchBlt(dest.dc(), 0, 0, 8, 8, source.dc(), 2, 2, 4, 4, SRCCOPY);
  EXPECT_EQ(dest.count(kRed), 16);
  DeleteObject(yellow);
  DeleteObject(red);
}

TEST(GdiBitmaps, ObjectsDescribeThemselves) {
  Canvas c(30, 20);
  BITMAP info{};
  EXPECT_EQ(GetObjectW(c.bitmap(), sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 30);
  EXPECT_EQ(info.bmHeight, 20);
  EXPECT_EQ(info.bmPlanes, 1);
  EXPECT_EQ(info.bmBitsPixel, 32);
  // Four bytes a pixel: 30 * 4 = 120 for a row.
  EXPECT_EQ(info.bmWidthBytes, 120);
  EXPECT_EQ(info.bmBits, nullptr);
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BITMAP), c.bitmap());
  EXPECT_FALSE(DeleteObject(c.bitmap()));  // still selected
  LOGFONTW f = Font(u"Tahoma", -13, FW_BOLD);
  HFONT font = CreateFontIndirectW(&f);
  LOGFONTW back{};
  GetObjectW(font, sizeof back, &back);
  EXPECT_EQ(back.lfHeight, -13);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  DeleteObject(font);
}

// A context asks the current screen for its resolution, whether it is the null one or a memory
// context. EXPECT does not end a test on failure, so the reset is still reached.
TEST(GdiScreen, ResolutionFollowsTheScreen) {
  EXPECT_EQ(platform::gdi::ParseScreenConfig("480x640@192")->dpi, 192);
  EXPECT_FALSE(platform::gdi::ParseScreenConfig("480x640@"));
  EXPECT_FALSE(platform::gdi::ParseScreenConfig("banana"));
  platform::gdi::SetCurrentScreen({480, 640, 192});
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 192);
  Canvas c;
  EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSY), 192);
  platform::gdi::ResetCurrentScreen();
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 96);
}

// Twice the resolution doubles the stock heights, from -12 to -24 and from -11 to -22. The stock
// fonts are fetched again after each change, as is the font a new context starts with.
TEST(GdiScreen, StockFontsAndANewContextsFontScaleWithTheScreen) {
  auto height = [](HGDIOBJ font) {
    LOGFONTW f{};
    GetObjectW(font, sizeof f, &f);
    return f.lfHeight;
  };
  EXPECT_EQ(height(GetStockObject(SYSTEM_FONT)), -12);
  EXPECT_EQ(height(GetStockObject(DEFAULT_GUI_FONT)), -11);
  platform::gdi::SetCurrentScreen({480, 640, 192});
  EXPECT_EQ(height(GetStockObject(SYSTEM_FONT)), -24);
  EXPECT_EQ(height(GetStockObject(DEFAULT_GUI_FONT)), -22);
  Canvas c;
  EXPECT_EQ(height(GetCurrentObject(c.dc(), OBJ_FONT)), -24);
  platform::gdi::ResetCurrentScreen();
  EXPECT_EQ(height(GetStockObject(SYSTEM_FONT)), -12);
}

// Holds a canvas and the font selected on it. The context owns that font in effect: the next
// Select or the destructor deletes it, so a test never deletes what Select returns.
class GdiText : public ::testing::Test {
 protected:
  SIZE Extent(const char16_t* text) {
    SIZE s{};
    GetTextExtentPoint32W(c.dc(), text, static_cast<int>(std::u16string(text).size()), &s);
    return s;
  }
  HFONT Select(const LOGFONTW& f) {
    HFONT font = CreateFontIndirectW(&f);
    HGDIOBJ old = SelectObject(c.dc(), font);
    // The stock font that a new context starts with is not ours to delete; any other was made by
    // an earlier Select.
    if (old != GetStockObject(SYSTEM_FONT)) DeleteObject(old);
    return font;
  }
  // The body runs before the member c is destroyed, so the context is still there to give up its
  // font.
  ~GdiText() override { DeleteObject(SelectObject(c.dc(), GetStockObject(SYSTEM_FONT))); }
  Canvas c{120, 60};
};

TEST_F(GdiText, HeightsFollowTheSignOfLfHeight) {
  Select(Font(u"Tahoma", 20));
  TEXTMETRICW cell{};
  GetTextMetricsW(c.dc(), &cell);
  EXPECT_NEAR(cell.tmHeight, 20, 1);
  Select(Font(u"Tahoma", -20));
  TEXTMETRICW em{};
  GetTextMetricsW(c.dc(), &em);
  // At -20 the em square alone is 20 high, and the internal leading comes on top of it; at 20 the
  // leading is already included.
  EXPECT_GT(em.tmHeight, cell.tmHeight);
  EXPECT_GT(em.tmInternalLeading, 0);
}

TEST_F(GdiText, FacesMapToDistinctFamiliesAndCourierIsFixedPitch) {
  Select(Font(u"Courier New", -14));
  // Narrow and wide letters taking the same room shows a fixed pitch.
  EXPECT_EQ(Extent(u"iiii").cx, Extent(u"WWWW").cx);
  int courier = Extent(u"Koravel").cx;
  Select(Font(u"Times New Roman", -14));
  int times = Extent(u"Koravel").cx;
  Select(Font(u"Tahoma", -14));
  int tahoma = Extent(u"Koravel").cx;
  // An empty face name must fall back to the same font as Tahoma.
  Select(Font(u"", -14));
  EXPECT_EQ(Extent(u"Koravel").cx, tahoma);
  EXPECT_NE(courier, times);
  EXPECT_NE(times, tahoma);
  Select(Font(u"Tahoma", -14, FW_BOLD));
  EXPECT_GT(Extent(u"Koravel").cx, tahoma);
}

TEST_F(GdiText, WidthIsHonoured) {
  LOGFONTW f = Font(u"Times New Roman", 16, 600);
  f.lfWidth = 8;
  Select(f);
  TEXTMETRICW m{};
  GetTextMetricsW(c.dc(), &m);
  // An explicit lfWidth sets the average character width instead of leaving it to the font's
  // proportions.
  EXPECT_NEAR(m.tmAveCharWidth, 8, 1);
}

TEST_F(GdiText, PartialExtentsAgreeWithTheWhole) {
  Select(Font(u"Tahoma", -12));
  const char16_t* text = u"Checking 123";
  int dx[12];
  int fit = 0;
  SIZE whole{};
  ASSERT_TRUE(GetTextExtentExPointW(c.dc(), text, 12, 1000, &fit, dx, &whole));
  EXPECT_EQ(fit, 12);
  // Each entry of dx is the width up to and including that character, so the last one equals the
  // whole and dx[7] covers the eight letters of Checking.
  EXPECT_EQ(dx[11], whole.cx);
  EXPECT_EQ(dx[7], Extent(u"Checking").cx);
  // A limit of exactly dx[4] still admits the character that ends there, which makes five.
  GetTextExtentExPointW(c.dc(), text, 12, dx[4], &fit, nullptr, nullptr);
  EXPECT_EQ(fit, 5);
}

TEST_F(GdiText, TextIsGreyAntiAliasedInTheTextColour) {
  Select(Font(u"Tahoma", -14));
  SetTextColor(c.dc(), kBlack);
  SetBkMode(c.dc(), TRANSPARENT);
  TextOutW(c.dc(), 2, 2, u"Koravel", 7);
  bool grey = false;
  // Equal red, green and blue in each shade between black and white rules out coloured subpixel
  // smoothing.
  for (COLORREF colour : c.colours())
    if (colour != kWhite && colour != kBlack) {
      grey = true;
      EXPECT_EQ(GetRValue(colour), GetGValue(colour));
      EXPECT_EQ(GetGValue(colour), GetBValue(colour));
    }
  EXPECT_TRUE(grey);
  RECT ink = c.inkBounds();
  EXPECT_GE(ink.left, 2);
  EXPECT_LE(ink.right, 2 + Extent(u"Koravel").cx + 1);
}

TEST_F(GdiText, EscapementOf900DrawsUpwards) {
  LOGFONTW f = Font(u"Tahoma", -12);
  // The angles are in tenths of a degree, so 900 is a quarter turn counter-clockwise.
  f.lfEscapement = f.lfOrientation = 900;
  Select(f);
  SetBkMode(c.dc(), TRANSPARENT);
  TextOutW(c.dc(), 10, 55, u"Vertical", 8);
  RECT ink = c.inkBounds();
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
  // The text starts at y 55 and runs up, so row 55 is the lowest it may touch; the exclusive
  // bottom is then 56.
  EXPECT_LE(ink.bottom, 56);
}

TEST_F(GdiText, DrawTextMeasuresAlignsBreaksAndShortens) {
  Select(Font(u"Tahoma", -12));
  TEXTMETRICW m{};
  GetTextMetricsW(c.dc(), &m);
  RECT calc{0, 0, 0, 0};
  // With DT_CALCRECT nothing is drawn and only the rectangle changes. The ampersand marks the next
  // letter and takes no width, unless DT_NOPREFIX is given.
  DrawTextW(c.dc(), u"A&ccount", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(calc.right, Extent(u"Account").cx);
  EXPECT_EQ(calc.bottom, m.tmHeight);
  RECT noPrefix{0, 0, 0, 0};
  DrawTextW(c.dc(), u"A&ccount", -1, &noPrefix, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(noPrefix.right, Extent(u"A&ccount").cx);

  // There is room for "one two" but not for "three four", so the lines are "one two", "three" and
  // "four".
  RECT wrap{0, 0, Extent(u"one two").cx + 1, 0};
  EXPECT_EQ(DrawTextW(c.dc(), u"one two three four", -1, &wrap, DT_WORDBREAK | DT_CALCRECT), 3 * m.tmHeight);

  RECT right{0, 0, 100, 20};
  SetBkMode(c.dc(), TRANSPARENT);
  DrawTextW(c.dc(), u"99", -1, &right, DT_RIGHT | DT_SINGLELINE);
  RECT ink = c.inkBounds();
  EXPECT_GT(ink.left, 80);
  EXPECT_LE(ink.right, 100);

  // A second canvas, since the right-aligned text has already left ink on the first. It borrows
  // the fixture's font and must hand it back before the fixture deletes it.
  Canvas other(120, 60);
  HGDIOBJ old = SelectObject(other.dc(), GetCurrentObject(c.dc(), OBJ_FONT));
  SetBkMode(other.dc(), TRANSPARENT);
  RECT shortRect{0, 0, 40, 20};
  DrawTextW(other.dc(), u"A rather long payee name", -1, &shortRect, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(other.inkBounds().right, 40);
  SelectObject(other.dc(), old);
}

TEST_F(GdiText, OpaqueBackgroundFillsTheTextCell) {
  Select(Font(u"Tahoma", -12));
  SetBkColor(c.dc(), kRed);
  SetBkMode(c.dc(), OPAQUE);
  TextOutW(c.dc(), 0, 0, u"ab", 2);
  SIZE s = Extent(u"ab");
  // The red cell reaches down to its last row, and the first column after the text width is still
  // white.
  EXPECT_EQ(c.at(0, s.cy - 1), kRed);
  EXPECT_EQ(c.at(s.cx, 0), kWhite);
}

TEST(GdiFonts, EnumerationKeepsTheMappedFacesAndEveryFaceCanBeCreated) {
  std::vector<std::u16string> faces;
  // The lambda captures nothing so that it can serve as a plain callback; the vector travels
  // through the LPARAM instead. Returning 1 keeps the enumeration going.
  auto collect = [](const LOGFONTW* f, const TEXTMETRICW*, DWORD, LPARAM p) -> int {
    reinterpret_cast<std::vector<std::u16string>*>(p)->push_back(f->lfFaceName);
    return 1;
  };
  LOGFONTW any{};
  any.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(nullptr, &any, collect, reinterpret_cast<LPARAM>(&faces), 0);
  for (const char16_t* mapped : {u"Courier New", u"Tahoma", u"Times New Roman"})
    EXPECT_NE(std::find(faces.begin(), faces.end(), mapped), faces.end());
  for (const auto& face : faces) {
    LOGFONTW f = Font(face.c_str(), -12);
    HFONT font = CreateFontIndirectW(&f);
    EXPECT_NE(font, nullptr);
    DeleteObject(font);
  }
}

}  // namespace
