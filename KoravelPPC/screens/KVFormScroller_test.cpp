/*
 * Checks the scroll range, the steps and the scrolling that follows the focus, on a host window
 * whose 16 edits reach below its client area. SetUp attaches scroller_ and sets its range, so
 * tests begin at position 0 with the fields where they were created. Results are read from the
 * fields' real positions through TopInView as well as from the scroller's own counters. The last
 * test uses a KVForm, whose scroller is separate from the fixture's but works on the same window.
 */
#include "screens/KVFormScroller.h"

#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "screens/KVFocusRing.h"
#include "screens/KVForm.h"
#include "screens/KVViewWindow.h"

namespace {

namespace pt = platform::headless;

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// GetWindowRect gives screen coordinates, so the corner is converted to the view's; a field
// scrolled off the top comes out negative.
int TopInView(HWND view, HWND child) {
  RECT box{};
  GetWindowRect(child, &box);
  POINT p{box.left, box.top};
  ScreenToClient(view, &p);
  return p.y;
}

class FormScrollerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(nullptr, view_.Create(nullptr, u"FormScrollerHost", &HostProc));
    client_ = view_.ClientRect();
    ASSERT_GT(client_.bottom, 100);
    // Fields every 40 pixels, down to about two and a half client heights.
    for (int i = 0; i < kFields; ++i)
      fields_[i] = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10 + 40 * i,
                                   100, 20, view_.Window(), nullptr, nullptr, nullptr);
    // 10 + 40 * 16 = 650: the last field starts at 610 and ends at 630.
    content_ = 10 + 40 * kFields;
    scroller_.Attach(view_.Window());
    scroller_.SetContentHeight(content_);
  }

  static constexpr int kFields = 16;
  pt::Session session_;
  KVViewWindow view_;
  RECT client_{};
  HWND fields_[kFields] = {};
  int content_ = 0;
  KVFormScroller scroller_;
};

TEST_F(FormScrollerTest, RangeAndStepFollowTheContentHeight) {
  int maximum = content_ / client_.bottom;
  EXPECT_EQ(maximum, scroller_.Maximum());
  EXPECT_EQ(content_ / (maximum + 1), scroller_.StepPixels());
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(view_.Window(), SB_VERT, &info);
  EXPECT_EQ(maximum, info.nMax);
  EXPECT_EQ(1u, info.nPage);

  KVFormScroller shortForm;
  shortForm.Attach(view_.Window());
  // One pixel less than the client height fits, so the maximum stays 0.
  shortForm.SetContentHeight(client_.bottom - 1);
  EXPECT_FALSE(shortForm.Scrolls());
}

TEST_F(FormScrollerTest, ScrollingMovesTheChildrenInWholeStepsWithinTheRange) {
  int before = TopInView(view_.Window(), fields_[3]);
  scroller_.OnVScroll(MAKEWPARAM(SB_LINEDOWN, 0));
  EXPECT_EQ(1, scroller_.Position());
  EXPECT_EQ(before - scroller_.StepPixels(), TopInView(view_.Window(), fields_[3]));
  scroller_.OnVScroll(MAKEWPARAM(SB_LINEUP, 0));
  // The second line up asks for -1, which is clamped to 0 and moves nothing.
  scroller_.OnVScroll(MAKEWPARAM(SB_LINEUP, 0));
  EXPECT_EQ(0, scroller_.Position());
  EXPECT_EQ(before, TopInView(view_.Window(), fields_[3]));
  // 99 lies past the range and is clamped to Maximum().
  scroller_.OnVScroll(MAKEWPARAM(SB_THUMBPOSITION, 99));
  EXPECT_EQ(scroller_.Maximum(), scroller_.Position());
  scroller_.OnVScroll(MAKEWPARAM(SB_THUMBTRACK, 0));  // the thumb dragged back to the top
  EXPECT_EQ(0, scroller_.Position());
  EXPECT_EQ(before, TopInView(view_.Window(), fields_[3]));
}

TEST_F(FormScrollerTest, TheFocusedFieldIsScrolledIntoView) {
  HWND last = fields_[kFields - 1];
  ASSERT_GT(TopInView(view_.Window(), last), client_.bottom);
  scroller_.EnsureVisible(last);
  int top = TopInView(view_.Window(), last);
  EXPECT_GE(top, 0);
  EXPECT_LE(top + 20, client_.bottom);
  scroller_.EnsureVisible(fields_[0]);
  EXPECT_EQ(0, scroller_.Position());
  EXPECT_EQ(10, TopInView(view_.Window(), fields_[0]));

  // Tabbing through the form keeps each field on screen.
  KVFocusRing ring;
  ring.SetControls(std::vector<HWND>(fields_, fields_ + kFields));
  ring.FocusAt(0);
  for (int i = 1; i < kFields; ++i) {
    ring.HandleKey(view_.Window(), VK_TAB, false);
    // The ring alone doesn't scroll; KVForm does both in one call.
    scroller_.EnsureVisible(GetFocus());
    int y = TopInView(view_.Window(), GetFocus());
    EXPECT_GE(y, 0) << i;
    EXPECT_LE(y + 20, client_.bottom) << i;
  }
}

TEST_F(FormScrollerTest, AFormScrollsToTheFieldItsKeysReachAndStartsAtTheTopAfterALayout) {
  KVForm form;
  form.Attach(view_.Window());
  form.Focus().SetControls(std::vector<HWND>(fields_, fields_ + kFields));
  // No relayout is set, so this just sets the range and the position.
  form.OnLayout(content_);
  form.Focus().FocusAt(0);
  for (int i = 1; i < kFields; ++i) form.HandleKey(VK_DOWN, false);
  EXPECT_EQ(fields_[kFields - 1], GetFocus());
  EXPECT_FALSE(form.AtTop());
  int y = TopInView(view_.Window(), GetFocus());
  EXPECT_GE(y, 0);
  EXPECT_LE(y + 20, client_.bottom);
  EXPECT_FALSE(form.HandleKey(VK_LEFT, false));
  // A new layout (the fields moved back to their places) starts at the top.
  for (int i = 0; i < kFields; ++i) MoveWindow(fields_[i], 10, 10 + 40 * i, 100, 20, FALSE);
  // OnLayout resets the position without moving windows, so the fields had to be put back first.
  form.OnLayout(content_);
  EXPECT_TRUE(form.AtTop());
  EXPECT_EQ(10, TopInView(view_.Window(), fields_[0]));
}

}  // namespace
