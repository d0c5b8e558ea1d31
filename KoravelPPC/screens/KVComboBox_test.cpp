#include "screens/KVComboBox.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless_driver.h"
#include "testing/KVKitScreens.h"

namespace {

namespace pt = platform::headless;

// Leftmost and rightmost columns of the area with a pixel darker than half grey.
std::pair<int, int> InkSpan(const RECT& area) {
  std::pair<int, int> span{-1, -1};
  for (int x = area.left; x < area.right; ++x)
    for (int y = area.top; y < area.bottom; ++y) {
      const COLORREF c = pt::ScreenPixel(x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) {
        if (span.first < 0) span.first = x;
        span.second = x;
        break;
      }
    }
  return span;
}

// A field given the footer's width shows "Balance:" as a field wide enough
// for it does, and its colon keeps clear of the arrow.
TEST(ComboWidth, TheClosedFieldShowsItsLongestChoiceWhole) {
  kv_test::OnEveryScreen([](const char* screen, HWND host, int s) {
    auto field = [&](int top, int width) {
      HWND combo = CreateWindowExW(0, u"COMBOBOX", nullptr, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 4 * s, top,
                                   width, 60 * s, host, nullptr, nullptr, nullptr);
      KVComboBox::AddText(combo, u"Balance:");
      KVComboBox::AddText(combo, u"Cleared:");
      SendMessageW(combo, CB_SETCURSEL, 0, 0);
      MoveWindow(combo, 4 * s, top, KVComboBox::WidthForChoices(combo, width), 20 * s, TRUE);
      return combo;
    };
    HWND footer = field(40 * s, 60 * s + 7 * s), wide = field(80 * s, 200 * s);
    pt::PumpUntilIdle();
    const int arrow = GetSystemMetrics(SM_CXVSCROLL);
    auto textSpan = [&](HWND combo) {
      RECT r{};
      GetWindowRect(combo, &r);
      return std::pair{InkSpan(RECT{r.left + 1, r.top + 2, r.right - arrow, r.bottom - 2}), r.right - arrow};
    };
    const auto [shown, arrowLeft] = textSpan(footer);
    const std::pair<int, int> whole = textSpan(wide).first;
    EXPECT_EQ(shown.second - shown.first, whole.second - whole.first);
    EXPECT_LE(shown.second, arrowLeft - 2 * s);
    if (::testing::Test::HasFailure()) pt::WriteScreenPng(pt::FailurePicturePath(std::string("combo-width-") + screen));
  });
}

}  // namespace
