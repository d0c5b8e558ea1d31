#include "screens/KVTitleStrip.h"

#include <gtest/gtest.h>

#include "platform/testing_pixels.h"
#include "testing/KVKitScreens.h"
#include "shell/CKVUIHelper.h"

namespace {

using platform::testing::CountPixels;

// Drawn on the window's own surface, as a view's paint does.
void PaintTitle(HWND window) {
  platform::testing::PumpUntilIdle();  // the window's own painting first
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

}  // namespace
