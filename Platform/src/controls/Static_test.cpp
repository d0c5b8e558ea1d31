/*
 * Creates labels on a host window and checks them by their pixels, their notifications and their
 * answers to messages. The screenshots give the span and the rows of the ink, so alignment and
 * wrapping are tested without comparing whole pictures. The tests of the measured font and of the
 * border open sessions of their own, because they run at 96 and at 192 DPI.
 */
#include <gtest/gtest.h>

#include "controls/ControlTestHost.h"

using namespace platform::headless;
using namespace platform::controls::test;

namespace {

class StaticTest : public ::testing::Test {
 protected:
  Session session;
  ControlTestHost host;
};

TEST_F(StaticTest, AlignmentFollowsTheStyleAlsoWhenChangedLater) {
  HWND label = host.add(u"STATIC", u"Abc", WS_VISIBLE | SS_LEFT, {10, 10, 210, 30}, 5);
  RECT r = ScreenRect(label);
  // The label is 200 pixels wide; text aligned left must start within the first 5.
  EXPECT_LT(ScreenShot().inkSpan(r).first - r.left, 5);

  auto restyle = [&](DWORD alignment) {
    // The old type is masked out before the new one is set, since the type is a number and mixing
    // two would give a third. Setting the style reaches the control as WM_STYLECHANGED, which
    // repaints it.
    SetWindowLongW(label, GWL_STYLE, (GetWindowLongW(label, GWL_STYLE) & ~SS_TYPEMASK) | alignment);
  };
  restyle(SS_RIGHT);
  EXPECT_GT(ScreenShot().inkSpan(r).second - r.left, 190);
  restyle(SS_CENTER);
  auto centre = ScreenShot().inkSpan(r);
  // The middle of the ink must lie near the middle of the label, at 100, with some room for uneven
  // glyph edges.
  EXPECT_NEAR((centre.first + centre.second) / 2 - r.left, 100, 6);
}

TEST_F(StaticTest, BreaksAtNewLinesAndWrapsLongText) {
  HWND lines = host.add(u"STATIC", u"One\nTwo", WS_VISIBLE, {10, 10, 210, 60}, 5);
  // 50 pixels are too narrow for the three words on one line.
  HWND wrapped = host.add(u"STATIC", u"Several words here", WS_VISIBLE, {10, 70, 60, 140}, 6);
  ScreenShot shot;
  EXPECT_EQ(shot.inkRows(ScreenRect(lines)), 2);
  EXPECT_GE(shot.inkRows(ScreenRect(wrapped)), 2);
}

TEST_F(StaticTest, ParentColoursTheTextAndTheBackground) {
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  host.hook = [&](HWND, UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
    if (message != WM_CTLCOLORSTATIC) return 0;
    handled = true;
    // The text colour is set on the label's own device context, and the returned brush supplies
    // the background.
    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
    return reinterpret_cast<LRESULT>(yellow);
  };
  HWND label = host.add(u"STATIC", u"MMMM", WS_VISIBLE, {10, 10, 110, 30}, 5);
  RECT r = ScreenRect(label);
  ScreenShot shot;
  // A corner pixel lies clear of the glyphs and shows the background alone.
  EXPECT_EQ(shot.pixel(r.right - 2, r.bottom - 2), RGB(255, 255, 0));
  EXPECT_TRUE(shot.anyPixel(r, RGB(255, 0, 0)));
  // The hook must go before the brush is deleted, or a later paint would be answered with a dead
  // handle.
  host.hook = nullptr;
  DeleteObject(yellow);
}

TEST_F(StaticTest, TapsNotifyOnlyWithSsNotifyAndTabStopsTakeTheFocus) {
  HWND quiet = host.add(u"STATIC", u"Quiet", WS_VISIBLE, {10, 10, 110, 30}, 5);
  HWND loud = host.add(u"STATIC", u"Loud", WS_VISIBLE | SS_NOTIFY | WS_TABSTOP, {10, 40, 110, 60}, 6);
  RECT q = ScreenRect(quiet), l = ScreenRect(loud);
  // This label has neither SS_NOTIFY nor WS_TABSTOP, so the tap must leave no command and no focus
  // behind.
  Tap(q.left + 5, q.top + 5);
  EXPECT_NE(GetFocus(), quiet);
  Tap(l.left + 5, l.top + 5);
  // The list holds a single command, from id 6, which also proves that the first tap sent none.
  EXPECT_EQ(host.take(), (std::vector{Command(6, STN_CLICKED)}));
  EXPECT_EQ(GetFocus(), loud);
}

TEST_F(StaticTest, KeepsItsFontAndText) {
  HWND label = host.add(u"STATIC", u"x", WS_VISIBLE, {10, 10, 110, 30}, 5);
  HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The control must answer the very handle it was given, not a copy.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), font);
  SetWindowTextW(label, u"New");
  WCHAR text[16];
  GetWindowTextW(label, text, 16);
  EXPECT_EQ(std::u16string(text), u"New");
}

// Without a font of its own it answers the font it draws with: a text
// measured in it takes as many pixels as the label draws, at both DPIs.
TEST(StaticFont, ATextMeasuredInItsFontIsAsWideAsDrawn) {
  for (const char* screen : {"240x320@96", "480x640@192"}) {
    SCOPED_TRACE(screen);
    Session session(SessionOptions{screen});
    ControlTestHost host;
    const std::u16string text = u"MMMM -100.00";
    // 1 on the screen 240 wide and 2 on the one 480 wide.
    const int scale = GetSystemMetrics(SM_CXSCREEN) / 240;
    HWND label = host.add(u"STATIC", text.c_str(), WS_VISIBLE | SS_LEFT, {4, 4, 230, 4 + 20 * scale}, 5);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    HDC dc = GetDC(label);
    // A null font would mean the one already in the device context, so nothing is selected then.
    HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (previous != nullptr) SelectObject(dc, previous);
    ReleaseDC(label, dc);
    const auto ink = ScreenShot().inkSpan(ScreenRect(label));
    // The measured width counts the spacing around the glyphs while the ink does not, hence the
    // tolerance, which grows with the scale.
    EXPECT_NEAR(ink.second - ink.first, size.cx, 3 * scale);
  }
}

class StaticPicture : public ::testing::TestWithParam<int> {};

// Checks the outermost columns for the black border and a pixel further in for the white
// background, so the border must stay thin at both scales.
TEST_P(StaticPicture, BorderedLabelDrawsItsFrameAndText) {
  int scale = GetParam();
  Session session(SessionOptions{scale == 2 ? "480x640@192" : "240x320@96"});
  ControlTestHost host;
  HWND label = host.add(u"STATIC", u"Total", WS_VISIBLE | WS_BORDER, {4, 4, 4 + 80 * scale, 4 + 20 * scale}, 5);
  RECT r = ScreenRect(label);
  ScreenShot shot;
  EXPECT_EQ(shot.pixel(r.left, r.top + 3), RGB(0, 0, 0));
  EXPECT_EQ(shot.pixel(r.right - 1, r.bottom - 3), RGB(0, 0, 0));
  EXPECT_EQ(shot.pixel(r.right - 3, r.bottom - 3), RGB(255, 255, 255));
  // The inner area leaves out the border. The inked area grows with the square of the scale, and
  // so does the limit.
  EXPECT_GT(shot.inkIn(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}), 10 * scale * scale);
  // Saves a picture for inspection when a check above has failed.
  if (HasFailure()) WriteScreenPng(FailurePicturePath("static-" + std::to_string(96 * scale)));
}

// The parameter is the scale: 1 runs at 96 DPI and 2 at 192.
INSTANTIATE_TEST_SUITE_P(Dpi, StaticPicture, ::testing::Values(1, 2));

}  // namespace
