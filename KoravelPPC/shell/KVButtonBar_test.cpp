// Button bars each owned by their window: two at once keep their own focus,
// pictures and messages; the pen presses a button only when lifted on it.
#include "shell/KVButtonBar.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/headless_driver.h"
#include "resources/KoravelIds.h"
#include "resources/ProgramResources.h"

namespace {

namespace pt = platform::headless;

// Button i posts the i-th entry, and the list skips 1003, so button 3 posts 1004. Pressing that
// button therefore shows that the bar looks its message up instead of adding the index to 1000.
constexpr UINT kHomeIds[] = {1000, 1001, 1002, 1004, 1005, 1006, 1007};
constexpr UINT kRegisterIds[] = {2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007};

// Recorded by HostProc per window in arrival order. It outlives a single test, so SetUp empties
// it.
std::map<HWND, std::vector<UINT>> g_received;

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The range spans both id lists, so a message that reached the wrong window is still recorded,
  // under that window's key, and fails the comparison.
  if (message >= 1000 && message < 3000) {
    g_received[window].push_back(message);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class ButtonBars : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterProgramResources();
    g_received.clear();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &HostProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = u"ButtonBarHost";
    RegisterClassW(&windowClass);
    for (HWND* window : {&home_, &register_}) {
      *window = CreateWindowExW(0, u"ButtonBarHost", u"", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                                nullptr, nullptr);
      ASSERT_NE(nullptr, *window);
    }
    homeBar_.Init(ButtonBarInfo{7, home_, 23, 24, nullptr, kHomeButtonBarBitmapId}, nullptr);
    homeBar_.SetMessages(kHomeIds);
    registerBar_.Init(ButtonBarInfo{8, register_, 23, 22, nullptr, kRegisterButtonBarBitmapId}, nullptr);
    registerBar_.SetMessages(kRegisterIds);
    // Placing needs each window's own client size. The rectangle set here is what BoxColour and
    // Centre measure from.
    for (KVButtonBar* bar : {&homeBar_, &registerBar_}) {
      RECT client{};
      GetClientRect(bar->Info().window, &client);
      bar->PlaceAtBottom(client.right, client.bottom, false);
    }
    // Handles the new windows' pending paints before a test draws. HostProc does not paint the
    // bars, so a background erase arriving later would wipe buttons drawn directly.
    pt::PumpUntilIdle();
  }
  void TearDown() override {
    homeBar_.Free();
    registerBar_.Free();
    DestroyWindow(home_);
    DestroyWindow(register_);
    // A class can be unregistered only once its windows are gone, and the next SetUp registers the
    // same name again.
    UnregisterClassW(u"ButtonBarHost", nullptr);
  }

  // The colour inside button `index`'s box, beside its picture.
  static COLORREF BoxColour(const KVButtonBar& bar, int index) {
    const RECT& rect = bar.Rect();
    // The bar starts at x 0, so its right edge is its width. With a right edge of 240, eight
    // buttons get 30 pixels each; a centred 23-pixel picture leaves 3 at its left, so offset 2
    // still misses it.
    const int w = rect.right / bar.Info().count;
    HDC dc = GetDC(bar.Info().window);
    // The box is centred in the bar's height, so half the spare height leads to its top row and
    // one more pixel lies inside it.
    COLORREF colour = GetPixel(dc, index * w + 2, rect.top + (KVButtonBar::kHeight - bar.Info().cellHeight) / 2 + 1);
    ReleaseDC(bar.Info().window, dc);
    return colour;
  }
  // The point is in client coordinates, as OnTap and OnMove take it. With a right edge of 240,
  // button 2 of seven is 34 wide and its centre is at x 85.
  static POINT Centre(const KVButtonBar& bar, int index) {
    const RECT& rect = bar.Rect();
    const int w = rect.right / bar.Info().count;
    return POINT{index * w + w / 2, (rect.top + rect.bottom) / 2};
  }

  // Declared before the bars, so it is constructed before them and destroyed after them.
  pt::Session session_;
  HWND home_ = nullptr;
  HWND register_ = nullptr;
  KVButtonBar homeBar_;
  KVButtonBar registerBar_;
};

TEST_F(ButtonBars, TwoBarsKeepTheirOwnFocusPicturesAndMessages) {
  ASSERT_NE(nullptr, homeBar_.Info().bitmap);
  ASSERT_NE(nullptr, registerBar_.Info().bitmap);
  ASSERT_NE(homeBar_.Info().bitmap, registerBar_.Info().bitmap);
  SetFocus(register_);
  registerBar_.FocusButton(5);
  SetFocus(home_);
  homeBar_.FocusButton(0);
  // Three steps from button 0 end on button 3, and each step must redraw the button it leaves as
  // normal.
  for (int i = 0; i < 3; ++i) homeBar_.MoveFocus(kBarRight);
  EXPECT_EQ(3, homeBar_.Focus());
  EXPECT_EQ(5, registerBar_.Focus());
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), BoxColour(homeBar_, 3));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), BoxColour(homeBar_, 0));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), BoxColour(registerBar_, 5));  // untouched by the home bar

  homeBar_.Press();
  // The second argument is 0 for pen down and 1 for pen up; both fall on button 1 here, which
  // completes a press.
  registerBar_.OnTap(Centre(registerBar_, 1), 0);
  registerBar_.OnTap(Centre(registerBar_, 1), 1);
  pt::PumpUntilIdle();
  EXPECT_EQ(std::vector<UINT>{1004}, g_received[home_]);
  EXPECT_EQ(std::vector<UINT>{2001}, g_received[register_]);
  EXPECT_EQ(register_, GetFocus());  // the tap took the focus to its bar's window

  // One bar gone, the other still draws every picture.
  homeBar_.Free();
  EXPECT_FALSE(homeBar_.Paint());
  // Pressing a freed bar must add nothing: the home window's list still holds just the 1004 from
  // before.
  homeBar_.Press();
  EXPECT_TRUE(registerBar_.Paint());
  pt::PumpUntilIdle();
  EXPECT_EQ(std::vector<UINT>{1004}, g_received[home_]);
}

TEST_F(ButtonBars, LiftingThePenOffThePressedButtonCancelsThePress) {
  SetFocus(home_);
  // Buttons count from 0, so this is the third one.
  const POINT second = Centre(homeBar_, 2);
  homeBar_.OnTap(second, 0);
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), BoxColour(homeBar_, 2));
  homeBar_.OnMove(Centre(homeBar_, 4));  // off the button: drawn focused, not pressed
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), BoxColour(homeBar_, 2));
  homeBar_.OnMove(second);
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), BoxColour(homeBar_, 2));
  // The x stays in the button's column, so the height alone makes the lift miss. The button keeps
  // the focus look but sends no message.
  homeBar_.OnTap(POINT{second.x, homeBar_.Rect().top - 5}, 1);  // lifted above the bar
  pt::PumpUntilIdle();
  EXPECT_TRUE(g_received[home_].empty());
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), BoxColour(homeBar_, 2));
  // Above the bar a pen down presses nothing.
  homeBar_.OnTap(POINT{second.x, homeBar_.Rect().top - 5}, 0);
  // A lift on a button counts only after a pen down on the bar; this one follows a pen down above
  // it, so nothing is sent.
  homeBar_.OnTap(second, 1);
  pt::PumpUntilIdle();
  EXPECT_TRUE(g_received[home_].empty());
  EXPECT_EQ(2, homeBar_.Focus());
}

TEST_F(ButtonBars, ABarNarrowerThanItsPicturesDrawsAndPressesNothing) {
  SetFocus(home_);
  // Seven pictures of 23 pixels need 161; this bar is 160 wide, one pixel short.
  homeBar_.SetRect(RECT{0, homeBar_.Rect().top, 23 * 7 - 1, homeBar_.Rect().bottom});
  EXPECT_FALSE(homeBar_.Paint());
  EXPECT_FALSE(homeBar_.DrawButton(0, kButtonPressed));
  // Focusing and pressing must stay without a message too, not just the drawing.
  homeBar_.FocusButton(1);
  homeBar_.Press();
  pt::PumpUntilIdle();
  EXPECT_TRUE(g_received[home_].empty());
}

}  // namespace
