/*
 * Drives a KVFocusRing with key codes over four edits, a list view and a combo box in a host
 * window, and judges the outcome mainly by GetFocus. Each test builds its own ring on the
 * fixture's windows, so the order, the remembered slot and the list mode start fresh. HandleKey is
 * called directly rather than through a message loop, so an arrow key reaches a control only if
 * the ring passes it on.
 */
#include "screens/KVFocusRing.h"

#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "screens/KVViewWindow.h"

namespace {

namespace pt = platform::headless;

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

class FocusRingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(nullptr, view_.Create(nullptr, u"FocusRingHost", &HostProc));
    for (int i = 0; i < 4; ++i)
      edits_[i] = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10,
                                  10 + 30 * i, 100, 20, view_.Window(), nullptr, nullptr, nullptr);
  }
  HWND Window() const { return view_.Window(); }

  // Declared before view_, so it is constructed first and destroyed after it.
  pt::Session session_;
  KVViewWindow view_;
  HWND edits_[4] = {};
};

TEST_F(FocusRingTest, MovesWithoutWrapAndSkipsEmptyAndDisabledSlots) {
  KVFocusRing ring;
  // Slots 1 (null) and 3 (disabled below) can't take the focus, so the way forward is 0, 2, 4.
  ring.SetControls({edits_[0], nullptr, edits_[1], edits_[2], edits_[3]});
  EnableWindow(edits_[2], FALSE);
  SetFocus(Window());
  EXPECT_TRUE(ring.HandleKey(Window(), VK_TAB, false));  // from the view: the first control
  EXPECT_EQ(edits_[0], GetFocus());
  ring.HandleKey(Window(), VK_DOWN, false);
  EXPECT_EQ(edits_[1], GetFocus());
  ring.HandleKey(Window(), VK_TAB, false);  // the disabled one is skipped
  EXPECT_EQ(edits_[3], GetFocus());
  // Move is called directly because HandleKey returns true for Tab even when the focus stays.
  EXPECT_FALSE(ring.Move(1, Window()));  // no wrap at the end
  EXPECT_EQ(edits_[3], GetFocus());
  ring.HandleKey(Window(), VK_TAB, true);
  EXPECT_EQ(edits_[1], GetFocus());
  ring.HandleKey(Window(), VK_UP, false);
  EXPECT_EQ(edits_[0], GetFocus());
  EXPECT_FALSE(ring.Move(-1, Window()));  // nor at the start
  EXPECT_FALSE(ring.HandleKey(Window(), VK_LEFT, false));
}

TEST_F(FocusRingTest, WithNothingToFocusTheArrowsAreLeftToTheView) {
  KVFocusRing ring;
  SetFocus(Window());
  EXPECT_FALSE(ring.HandleKey(Window(), VK_DOWN, false));
  ring.SetControls({nullptr, edits_[1]});
  EnableWindow(edits_[1], FALSE);
  EXPECT_FALSE(ring.HandleKey(Window(), VK_UP, false));
  EXPECT_TRUE(ring.HandleKey(Window(), VK_TAB, false)) << "Tab still belongs to the order";
}

TEST_F(FocusRingTest, FromTheViewWindowTheRememberedControlComesFirst) {
  KVFocusRing ring;
  ring.SetControls({edits_[0], edits_[1], edits_[2]});
  ASSERT_TRUE(ring.FocusAt(2));
  SetFocus(Window());
  // Shift+Tab goes backward between controls, but from the view it lands on the remembered slot 2,
  // not on slot 1.
  ring.HandleKey(Window(), VK_TAB, true);
  EXPECT_EQ(edits_[2], GetFocus());
  EXPECT_EQ(2, ring.FocusedIndex());
  // A window outside the ring that has the focus moves nothing.
  SetFocus(edits_[3]);
  // edits_[3] is neither in the ring nor the view, so Move returns before it looks for a target.
  EXPECT_FALSE(ring.Move(1, Window()));
  EXPECT_EQ(edits_[3], GetFocus());
}

TEST_F(FocusRingTest, ListLeavesAtItsLastRowOnTheSecondKey) {
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, nullptr,
                              WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0, 150, 200, 100,
                              Window(), nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, list);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = 100;
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  for (int i = 0; i < 2; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<WCHAR*>(u"row");
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  KVFocusRing ring;
  ring.SetListKeys(KVFocusRing::ListKeys::kLeaveAtEnd);
  ring.SetControls({list, edits_[0]});
  ASSERT_TRUE(ring.FocusAt(0));
  LVITEMW state{};
  state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
  // wParam 1 is the row index, the last of the two rows, so the list is at its Down edge before
  // the first key.
  SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  // This sets atListEdge_ and is kept; the selection stays on row 1, as the ring doesn't forward
  // the key to a list.
  ring.HandleKey(Window(), VK_DOWN, false);
  EXPECT_EQ(list, GetFocus());  // the first key at the last row stays in the list
  ring.HandleKey(Window(), VK_DOWN, false);
  EXPECT_EQ(edits_[0], GetFocus());

  KVFocusRing keeping;
  keeping.SetControls({list, edits_[0]});
  ASSERT_TRUE(keeping.FocusAt(0));
  // Three presses are one more than kLeaveAtEnd would need to leave from the last row.
  for (int i = 0; i < 3; ++i) keeping.HandleKey(Window(), VK_DOWN, false);
  EXPECT_EQ(list, GetFocus());
}

TEST_F(FocusRingTest, AnOpenDropDownKeepsArrowKeys) {
  HWND combo = CreateWindowExW(0, u"COMBOBOX", nullptr,
                               WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 150, 100, 80, Window(),
                               nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, combo);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one"));
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"two"));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  KVFocusRing ring;
  ring.SetControls({combo, edits_[0]});
  ASSERT_TRUE(ring.FocusAt(0));
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_EQ(1, SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  ring.HandleKey(Window(), VK_DOWN, false);
  // The focus is looked up with IndexOf, which also accepts a child of the combo box as slot 0.
  EXPECT_TRUE(ring.IndexOf(GetFocus()) == 0);
  pt::PumpUntilIdle();
  EXPECT_EQ(1, SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));  // the key went to the open list
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  // KeepsArrowKey returns false for a closed drop-down, so the same key now reaches Move.
  ring.HandleKey(Window(), VK_DOWN, false);  // closed: the focus moves on
  EXPECT_EQ(edits_[0], GetFocus());
}

}  // namespace
