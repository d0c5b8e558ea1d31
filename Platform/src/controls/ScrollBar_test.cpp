/*
 * Drives a vertical scroll bar by taps, drags and messages, and checks what its parent hears and
 * where the thumb is painted. The fixture's hook on the host collects the WM_VSCROLL codes and the
 * last thumb position. The bar is 13 by 200 pixels with range 0 to 99 and page 10, so its thumb is
 * 17 long and its last position is 90.
 */
#include <gtest/gtest.h>

#include "controls/ControlTestHost.h"

using namespace platform::headless;
using namespace platform::controls::test;

namespace {

class ScrollBarTest : public ::testing::Test {
 protected:
  ScrollBarTest() {
    host.hook = [this](HWND, UINT message, WPARAM wParam, LPARAM lParam, bool&) -> LRESULT {
      if (message == WM_VSCROLL) {
        EXPECT_EQ(reinterpret_cast<HWND>(lParam), bar);
        codes.push_back(LOWORD(wParam));
        // The dropped position is in the high word of wParam.
        if (LOWORD(wParam) == SB_THUMBPOSITION) thumb = HIWORD(wParam);
      }
      return 0;
    };
    bar = host.add(u"SCROLLBAR", u"", WS_VISIBLE | SBS_VERT, {100, 10, 113, 210}, 3);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SendMessageW(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  }
  ~ScrollBarTest() override { host.hook = nullptr; }
  Session session;
  ControlTestHost host;
  HWND bar = nullptr;
  std::vector<WORD> codes;
  int thumb = -1;
};

TEST_F(ScrollBarTest, ArrowsTrackAndThumbTellTheParent) {
  RECT r = ScreenRect(bar);
  Tap(r.left + 5, r.bottom - 3);
  // 160 pixels down the bar, which is past the thumb at 13 to 30 and before the lower arrow at
  // 187.
  Tap(r.left + 5, r.bottom - 40);
  EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
  codes.clear();
  // Presses the thumb 5 pixels below its start and drops it at 110, which works out to about
  // position 52.
  Drag(r.left + 5, r.top + 13 + 5, r.left + 5, r.top + 110);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), SB_THUMBTRACK);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  EXPECT_GT(thumb, 30);
  EXPECT_LE(thumb, 90);
}

TEST_F(ScrollBarTest, PositionIsKeptWithinTheRangeLessThePage) {
  SendMessageW(bar, SBM_SETPOS, 500, TRUE);
  EXPECT_EQ(SendMessageW(bar, SBM_GETPOS, 0, 0), 90);
  int low = -1, high = -1;
  SendMessageW(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 99);
  RECT r = ScreenRect(bar);
  ScreenShot shot;
  // The thumb at the end sits just above the lower arrow.
  EXPECT_EQ(shot.pixel(r.left + 5, r.bottom - 13 - 3), GetSysColor(COLOR_BTNFACE));
  // With the thumb at 170 to 187, the place it takes at position 0 shows bare track.
  EXPECT_EQ(shot.pixel(r.left + 5, r.top + 13 + 5), GetSysColor(COLOR_SCROLLBAR));
}

}  // namespace
