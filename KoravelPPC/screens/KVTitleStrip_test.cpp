#include "screens/KVTitleStrip.h"

#include <gtest/gtest.h>

#include "platform/testing_pixels.h"
#include "testing/KVKitScreens.h"
#include "shell/CKVUIHelper.h"

namespace {

using platform::testing::CountPixels;

// Drawn on the window's own surface, as a view's paint does.
void PaintTitle(HWND window) {
  platform::headless::PumpUntilIdle();  // the window's own painting first
  HDC dc = GetDC(window);
  KVTitleStrip::PaintText(window, dc, u"Accounts Summary");
  ReleaseDC(window, dc);
}

TEST(KVTitleStrip, TheTitleIsCaptionColouredTextTwoPixelsInWithinItsStrip) {
  kv_test::OnEveryScreen([](const char*, HWND host, int) {
    RECT client{};
    GetClientRect(host, &client);
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    const int stripHeight = CKVUIHelper::IsHighResScreen() ? 40 : 20;
    PaintTitle(host);
    EXPECT_GT(CountPixels(host, RECT{2, 0, client.right, stripHeight}, caption, true, 41), 40);
    EXPECT_EQ(0, CountPixels(host, RECT{0, 0, 2, stripHeight}, caption, true, 1));
    EXPECT_EQ(0, CountPixels(host, RECT{0, stripHeight, client.right / 2, stripHeight + 10}, caption, true, 1));

    // Another colour once one is set.
    KVTitleStrip::SetColour(RGB(0, 128, 0));
    InvalidateRect(host, nullptr, TRUE);
    PaintTitle(host);
    KVTitleStrip::SetColour(0);
    EXPECT_GT(CountPixels(host, RECT{2, 0, client.right, stripHeight}, RGB(0, 128, 0), true, 41), 40);
    EXPECT_EQ(0, CountPixels(host, RECT{2, 0, client.right / 2, stripHeight}, caption, true, 1));
  });
}

// A title wider than the strip ends in "..." near the edge, not in a
// letter cut there.
TEST(KVTitleStrip, ATitleTooWideEndsInDots) {
  kv_test::OnEveryScreen([](const char*, HWND host, int s) {
    RECT client{};
    GetClientRect(host, &client);
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    const int stripHeight = CKVUIHelper::IsHighResScreen() ? 40 : 20;
    platform::headless::PumpUntilIdle();
    HDC dc = GetDC(host);
    KVTitleStrip::PaintText(host, dc, u"Report Details:Allied Harbor Bank Harbor Bank Harbor Bank Harbor Bank");
    ReleaseDC(host, dc);
    int last = client.right - 1;
    while (last > 0 && CountPixels(host, RECT{last, 0, last + 1, stripHeight}, caption, true, 1) == 0) --last;
    EXPECT_GT(last, client.right - 12 * s) << "the title stops short of the edge";
    // The last dot: a few rows high, not a letter's height.
    int rows = 0;
    for (int y = 0; y < stripHeight; ++y)
      if (CountPixels(host, RECT{last - 2 * s, y, last + 1, y + 1}, caption, true, 1) > 0) ++rows;
    EXPECT_LT(0, rows);
    EXPECT_GE(3 * s, rows) << "a letter cut at the edge";
  });
}

}  // namespace
