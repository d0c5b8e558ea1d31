// What the shell draws, looked at on the screen at 96 and 192 DPI: the
// image-button bar in its three states. A failing test leaves its picture
// beside the test log.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/headless_driver.h"
#include "platform/testing_pixels.h"
#include "resources/ProgramResources.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVButtonBar.h"

namespace {

namespace pt = platform::headless;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr UINT kBarBitmapId = 10026;  // the accounts summary's seven buttons
constexpr int kBarButtons = 7;

std::function<void(HWND, HDC)> g_paint;

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (g_paint) g_paint(window, dc);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class ButtonBarPictures : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    koravel::RegisterProgramResources();
    CKVUIHelper::GetInstance().Init(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &HostProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = u"ButtonBarPictureHost";
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, u"ButtonBarPictureHost", u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window_);
    GetClientRect(window_, &client_);
  }
  void TearDown() override {
    if (HasFailure()) {
      std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
      for (char& c : name)
        if (c == '/') c = '_';
      pt::WriteScreenPng(pt::FailurePicturePath("button_bar_" + name));
    }
    g_paint = nullptr;
    DestroyWindow(window_);
    UnregisterClassW(u"ButtonBarPictureHost", nullptr);
  }

  void Show(std::function<void(HWND, HDC)> paint) {
    g_paint = std::move(paint);
    InvalidateRect(window_, nullptr, TRUE);
    pt::PumpUntilIdle();
  }
  // Pixels are read from the window's own surface (the screen is composed
  // anew for every pixel asked of it).
  COLORREF PixelAt(int x, int y) const {
    HDC dc = GetDC(window_);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window_, dc);
    return colour;
  }
  // Pixels of the area that are (or are not) the colour, counted up to
  // `enough`.
  int Count(const RECT& area, COLORREF colour, int enough = 1 << 30, bool equal = true) const {
    return platform::testing::CountPixels(window_, area, colour, equal, enough);
  }
  int CountNot(const RECT& area, COLORREF colour, int enough = 1 << 30) const {
    return Count(area, colour, enough, false);
  }

  pt::Session session_{[] {
    pt::SessionOptions options;
    options.screen = GetParam();
    return options;
  }()};
  HWND window_ = nullptr;
  RECT client_{};
};

TEST_P(ButtonBarPictures, ButtonBarDrawsNormalFocusedAndPressedButtons) {
  KVButtonBar buttons;
  buttons.Init(ButtonBarInfo{kBarButtons, window_, 23, 24, nullptr, kBarBitmapId}, nullptr);
  ASSERT_NE(nullptr, buttons.Info().bitmap);
  RECT bar{0, client_.bottom - 30, client_.right, client_.bottom};
  buttons.SetRect(bar);
  Show(nullptr);
  SetFocus(window_);
  buttons.SetFocus(2);
  ASSERT_TRUE(buttons.Paint(nullptr));  // button 2 focused, the others normal
  ASSERT_TRUE(buttons.DrawButton(4, kButtonPressed));
  ASSERT_TRUE(buttons.DrawButton(0, kButtonNormal));

  const int w = client_.right / kBarButtons;
  auto boxCorner = [&](int index) {
    int top = bar.top + (30 - 24) / 2;
    return PixelAt(index * w + 2, top + 1);  // inside the box, beside the picture
  };
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), boxCorner(0));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), boxCorner(2));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), boxCorner(4));
  // Every button shows its picture; white is the pictures' transparent colour.
  for (int i = 0; i < kBarButtons; ++i) {
    RECT cell{i * w + (w - 23) / 2, bar.top + 3, i * w + (w + 23) / 2, bar.top + 27};
    COLORREF box = GetSysColor(i == 2 ? COLOR_BTNFACE : i == 4 ? COLOR_BTNSHADOW : COLOR_WINDOW);
    EXPECT_GT(CountNot(cell, box, 21), 20)
        << "button " << i;
  }
  // Moving the focus redraws the button left as normal.
  buttons.SetLastFocus(2);
  buttons.MoveFocus(kBarRight);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), boxCorner(2));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), boxCorner(3));

  // A bar narrower than its bitmap is not drawn.
  buttons.SetRect(RECT{0, bar.top, 23 * kBarButtons - 1, bar.bottom});
  EXPECT_FALSE(buttons.DrawButton(1, kButtonPressed));
  EXPECT_FALSE(buttons.Paint(nullptr));
  // Freed, the bar draws nothing at any width.
  buttons.Free();
  buttons.SetRect(bar);
  EXPECT_FALSE(buttons.Paint(nullptr));
}

INSTANTIATE_TEST_SUITE_P(Dpi, ButtonBarPictures, ::testing::Values("240x320@96", "480x640@192"),
                         [](const auto& info) {
                           return std::string(info.param)[0] == '2' ? "Dpi96" : "Dpi192";
                         });

}  // namespace
