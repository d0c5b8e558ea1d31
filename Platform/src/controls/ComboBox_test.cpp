/*
 * Drives drop-down list combo boxes with window messages, simulated taps, keys and typed text,
 * then checks their answers, the notifications their parent gets and the pixels on a headless
 * screen. A session comes first, then a host window that plays the parent and records the
 * notifications; take() hands these over and empties the record, so a check covers only what came
 * since the previous take(). The expected geometry rests on a 20 pixel field, 18 pixel rows and a
 * one pixel border round the list; field and rows double at 192 DPI, the border does not.
 */
#include <gtest/gtest.h>

#include "controls/ControlTestHost.h"

using namespace platform::headless;
using namespace platform::controls::test;

namespace {

class ComboBoxTest : public ::testing::Test {
 protected:
  // Makes a field with id 4, the id that the expected Command(4, ...) values carry. The rectangle
  // holds left, top, right and bottom, and its 100 pixels of height cover the field and the room
  // for its list. The items keep the order given here unless the caller adds CBS_SORT.
  HWND MakeCombo(DWORD style = 0) {
    HWND combo = host.add(u"COMBOBOX", u"", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | style, {10, 10, 130, 110}, 4);
    for (const char16_t* text : {u"Savings", u"Checking", u"Cash"})
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Drops whatever the setup recorded, so that a test's first take() sees only its own actions.
    host.take();
    return combo;
  }
  static std::u16string Text(HWND combo) {
    // The 64 characters include the terminating null; a longer text would come back cut.
    WCHAR text[64];
    GetWindowTextW(combo, text, 64);
    return text;
  }
  // Members are built in this order and destroyed in reverse, so the host's window lives wholly
  // inside the session.
  Session session;
  ControlTestHost host;
};

TEST_F(ComboBoxTest, HeightIncludesTheListAndSortedItemsFind) {
  HWND combo = MakeCombo(CBS_SORT);
  RECT r = ScreenRect(combo);
  // Created 100 pixels high, the closed field still measures 20; the rest is room for the list.
  EXPECT_EQ(r.bottom - r.top, 20);
  WCHAR text[32];
  SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"Cash");
  // CBS_SORT gives Cash, Checking, Savings. A start of -1 searches from the top, and a prefix
  // matches in either case, so "ch" passes over Cash and finds 1.
  EXPECT_EQ(SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"ch")), 1);
  // The search begins after the given index: from 1 it tries Savings at 2, wraps round and finds
  // Cash at 0.
  EXPECT_EQ(SendMessageW(combo, CB_FINDSTRING, 1, reinterpret_cast<LPARAM>(u"c")), 0);
  EXPECT_EQ(SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"cash")), 0);
  // The exact search ignores case as well but needs the whole text, so a mere prefix fails.
  EXPECT_EQ(SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"cas")), CB_ERR);
}

TEST_F(ComboBoxTest, InsertKeepsOrderAndProgrammaticSelectionIsSilent) {
  HWND combo = MakeCombo();
  // CB_INSERTSTRING puts the item where it is told: Savings, Loan, Checking, Cash.
  EXPECT_EQ(SendMessageW(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"Loan")), 1);
  SendMessageW(combo, CB_SETITEMDATA, 1, 99);
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 1, 0), 99);
  EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(Text(combo), u"Loan");
  // Index -1 clears the selection, and CB_ERR is the documented answer even though the clearing
  // works; the next two checks prove that it did.
  EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(Text(combo), u"");
  SendMessageW(combo, CB_DELETESTRING, 0, 0);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
  // Selecting, clearing and deleting by message must not notify the parent; only the user's own
  // actions do.
  EXPECT_TRUE(host.take().empty());
}

TEST_F(ComboBoxTest, TapOpensTheListAndChoosingNotifiesInOrder) {
  HWND combo = MakeCombo();
  RECT r = ScreenRect(combo);
  Tap(r.left + 5, r.top + 5);
  EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(host.take(), (std::vector{Command(4, CBN_SETFOCUS), Command(4, CBN_DROPDOWN)}));
  // The list starts at the field's bottom: one border pixel, then the first row down to 19, so an
  // offset of 27 is the middle of the second row, which spans 19 to 37.
  Tap(r.left + 5, r.bottom + 18 + 9);  // the second item
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(host.take(), (std::vector{Command(4, CBN_SELCHANGE), Command(4, CBN_SELENDOK), Command(4, CBN_CLOSEUP)}));
  Tap(r.left + 5, r.top + 5);
  Tap(200, 280);  // outside: cancelled
  // There is no CBN_SETFOCUS this time, because the field kept the focus after the first choice. A
  // cancelled list sends CBN_SELENDCANCEL and no CBN_SELCHANGE.
  EXPECT_EQ(host.take(),
            (std::vector{Command(4, CBN_DROPDOWN), Command(4, CBN_SELENDCANCEL), Command(4, CBN_CLOSEUP)}));
}

TEST_F(ComboBoxTest, ArrowsMoveInsideAnOpenListAndTheParentMayWidenIt) {
  HWND combo = MakeCombo();
  // The parent resizes the field from within CBN_DROPDOWN, so the list must take its width after
  // that notification returns: 200 pixels, not the original 120.
  host.hook = [&](HWND, UINT message, WPARAM wParam, LPARAM, bool&) -> LRESULT {
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) MoveWindow(combo, 10, 10, 200, 100, TRUE);
    return 0;
  };
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  SetFocus(combo);
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = FindWindowByClass(u"ComboLBox");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ScreenRect(list).right - ScreenRect(list).left, 200);
  host.take();
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  // Two steps down from item 0 light item 2, but the parent hears nothing until Enter makes it the
  // choice.
  EXPECT_TRUE(host.take().empty());
  PressKey(VK_RETURN);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(host.take(), (std::vector{Command(4, CBN_SELCHANGE), Command(4, CBN_SELENDOK), Command(4, CBN_CLOSEUP)}));
  // The hook refers to the local combo, while the host outlives this test body, so it must be
  // cleared before the body ends.
  host.hook = nullptr;
}

// In an open list a typed letter lights the next item that begins with it,
// after the lit one and round from the top, whatever its case; Home and End
// light the ends, brought into sight. Only Enter chooses.
TEST_F(ComboBoxTest, LettersHomeAndEndMoveInsideAnOpenList) {
  // Of the 76 pixels the field takes 20, which leaves 56 for the list: three rows of 18 and the
  // two borders. Eight items therefore have to scroll.
  HWND combo = host.add(u"COMBOBOX", u"", WS_VISIBLE | CBS_DROPDOWNLIST, {10, 10, 130, 86}, 4);
  for (const char16_t* text : {u"Savings", u"Checking", u"Visa", u"cash", u"[Card]", u"Cheque", u"Loan", u"Edit..."})
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendMessageW(combo, CB_SETCURSEL, 2, 0);
  SetFocus(combo);
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = FindWindowByClass(u"ComboLBox");
  ASSERT_NE(list, nullptr);
  host.take();
  // A step is either typed text or, when key is not zero, a key press. The fields lit and top are
  // the item lit afterwards and the first row in view.
  struct Case {
    std::u16string typed;
    UINT key;
    int lit;
    int top;
  };
  // The steps build on each other and start from item 2. The first "c" finds cash at 3, which
  // scrolls the top to 1; "C" goes on to Cheque at 5; the third wraps round to Checking at 1.
  // Nothing begins with "z", so the light stays put, and "s" comes back to the only match,
  // Savings.
  const Case cases[] = {
      {u"c", 0, 3, 1},  {u"C", 0, 5, 3},   {u"c", 0, 1, 1}, {u"z", 0, 1, 1}, {u"[", 0, 4, 2},
      {u"", VK_END, 7, 5}, {u"", VK_HOME, 0, 0}, {u"s", 0, 0, 0}, {u"l", 0, 6, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.typed) + " " + std::to_string(c.key));
    if (c.key)
      PressKey(c.key);
    else
      TypeText(c.typed);
    ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetScrollPos(list, SB_VERT), c.top);
    // A strip 20 pixels wide of the lit row, in the list's client coordinates. With item 5 lit and
    // 3 on top it covers 36 to 54. It is mapped to the screen because the screen shot is read in
    // screen coordinates.
    RECT row{0, (c.lit - c.top) * 18, 20, (c.lit - c.top + 1) * 18};
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&row), 2);
    EXPECT_TRUE(ScreenShot().anyPixel(row, GetSysColor(COLOR_HIGHLIGHT))) << "item " << c.lit << " lit";
    // Lighting an item leaves the selection at 2 until Enter.
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
  }
  EXPECT_TRUE(host.take().empty());
  PressKey(VK_RETURN);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 6);
  EXPECT_EQ(host.take(), (std::vector{Command(4, CBN_SELCHANGE), Command(4, CBN_SELENDOK), Command(4, CBN_CLOSEUP)}));
}

// WS_VSCROLL is the open list's: the closed field shows only its text and
// arrow. A list longer than its room scrolls by its bar, with or without
// the style, while it keeps the stylus.
TEST_F(ComboBoxTest, TheBarIsTheOpenListsAndReachesEveryItem) {
  for (DWORD style : {DWORD{WS_VSCROLL}, DWORD{0}}) {
    SCOPED_TRACE(style);
    HWND combo = host.add(u"COMBOBOX", u"", WS_VISIBLE | CBS_DROPDOWNLIST | style, {10, 10, 130, 86}, 4);
    for (const char16_t* text : {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H"})
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    RECT r = ScreenRect(combo), client;
    GetClientRect(combo, &client);
    // A client as wide as the window shows that WS_VSCROLL reserves no bar in the closed field.
    EXPECT_EQ(client.right, r.right - r.left);
    EXPECT_FALSE(ScreenShot().anyPixel(r, GetSysColor(COLOR_SCROLLBAR)));
    Tap(r.left + 5, r.top + 5);
    HWND list = FindWindowByClass(u"ComboLBox");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
    RECT l = ScreenRect(list);
    EXPECT_EQ(l.bottom - l.top, 3 * 18 + 2);  // whole rows of the 56 pixels below the field
    Tap(l.right - 3, l.bottom - 3);  // the bar's down arrow
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);
    // The bar's arrow moved the list down by one, so the first row shown is item 1 and not item 0.
    Tap(l.left + 5, l.top + 10);  // the first row shown
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    SendMessageW(combo, CB_SETCURSEL, 7, 0);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // Item 7 is the last of eight and three rows fit, so the furthest top row is 5.
    EXPECT_EQ(GetScrollPos(FindWindowByClass(u"ComboLBox"), SB_VERT), 5);  // the selection in sight
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    // Both passes use the same id and place, so the first field goes before the second is made.
    DestroyWindow(combo);
  }
}

// A narrow field at the screen's edge: its open list shows the longest item
// whole and stays on the screen.
TEST_F(ComboBoxTest, TheOpenListIsWideEnoughForItsLongestItem) {
  HWND combo = host.add(u"COMBOBOX", u"", WS_VISIBLE | CBS_DROPDOWNLIST, {190, 10, 236, 100}, 4);
  for (const char16_t* text : {u"All", u"Unreconciled"}) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  RECT l = ScreenRect(FindWindowByClass(u"ComboLBox"));
  // The field is only 46 pixels wide. The list grows past that and is held at the screen's right
  // edge.
  EXPECT_EQ(l.right, GetSystemMetrics(SM_CXSCREEN));
  // Measures the ink of the second row, the long item, inside the borders. Blank space at both
  // ends shows that no letter is cut off.
  std::pair<int, int> ink = ScreenShot().inkSpan(RECT{l.left + 1, l.top + 1 + 18, l.right - 1, l.top + 1 + 36});
  EXPECT_GT(ink.first, l.left + 1);
  EXPECT_LT(ink.second, l.right - 3);
}

class ComboPicture : public ::testing::TestWithParam<int> {
 protected:
  // A field `width` pixels at 96 DPI wide with one choice.
  HWND Field(int width, LPCWSTR choice) {
    HWND combo = host.add(u"COMBOBOX", u"", WS_VISIBLE | CBS_DROPDOWNLIST, {4, 4, 4 + width * s, 100 * s}, 1);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
    return combo;
  }
  // The scale, 1 for 96 DPI and 2 for 192. It must stay declared before the session, whose
  // initializer reads it.
  const int s = GetParam();
  Session session{SessionOptions{s == 2 ? "480x640@192" : "240x320@96"}};
  ControlTestHost host;
};

TEST_P(ComboPicture, FieldArrowAndDroppedList) {
  HWND combo = Field(100, u"One");
  RECT r = ScreenRect(combo);
  EXPECT_EQ(r.bottom - r.top, 20 * s);
  ScreenShot shot;
  EXPECT_EQ(shot.pixel(r.left, r.top + 5), RGB(0, 0, 0));
  // The arrow button is a scroll bar wide, whatever the field's height; the text has the rest.
  int arrow = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(arrow, 13 * s);
  // The button's leftmost column is a frame line that divides it from the text.
  EXPECT_EQ(shot.pixel(r.right - arrow, r.top + 10 * s), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_FALSE(shot.anyPixel(RECT{r.left + 1, r.top + 1, r.right - arrow, r.bottom - 1}, GetSysColor(COLOR_BTNFACE)));
  EXPECT_TRUE(shot.anyPixel(RECT{r.right - arrow, r.top, r.right, r.bottom}, GetSysColor(COLOR_BTNTEXT)));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  ScreenShot dropped;
  // The first row below the field is lit, since item 0 was selected before the list opened.
  EXPECT_TRUE(dropped.anyPixel(RECT{r.left, r.bottom, r.right, r.bottom + 18 * s}, GetSysColor(COLOR_HIGHLIGHT)));
  if (HasFailure()) WriteScreenPng(FailurePicturePath("combo-" + std::to_string(96 * s)));
}

// A choice wider than the field ends in an ellipsis's dots, not in a letter cut at the arrow.
TEST_P(ComboPicture, ALongChoiceEndsInAnEllipsis) {
  HWND combo = Field(70, u"American Express");
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  RECT r = ScreenRect(combo);
  RECT text{r.left + 1, r.top + 2, r.right - GetSystemMetrics(SM_CXVSCROLL), r.bottom - 2};
  ScreenShot shot;
  // The rightmost inked column of the text area, which ends where the arrow button begins.
  int last = shot.inkSpan(text).second;
  ASSERT_GT(last, text.left);
  int rows = 0;
  for (int y = text.top; y < text.bottom; ++y) {
    COLORREF c = shot.pixel(last, y);
    // Counts a pixel as dark when its three channels average below 128. A dot darkens at most two
    // rows per unit of scale, while an upright stroke of a cut letter would darken many more.
    rows += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
  }
  EXPECT_LE(rows, 2 * s);
  if (HasFailure()) WriteScreenPng(FailurePicturePath("combo-ellipsis-" + std::to_string(96 * s)));
}

INSTANTIATE_TEST_SUITE_P(Dpi, ComboPicture, ::testing::Values(1, 2));

class ComboHeights : public ::testing::TestWithParam<int> {};

// A bordered field's client is lower than the field: its own resize back
// must not be taken for a new list height.
TEST_P(ComboHeights, TheListKeepsItsRoomAndTheFieldALowerHeightGivenLater) {
  int s = GetParam();
  Session session(SessionOptions{s == 2 ? "480x640@192" : "240x320@96"});
  ControlTestHost host;
  HWND combo = host.add(u"COMBOBOX", u"", WS_VISIBLE | WS_BORDER | CBS_DROPDOWNLIST, {4, 4, 4 + 100 * s, 4 + 120 * s}, 1);
  for (const char16_t* text : {u"One", u"Two", u"Three"}) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  // Opens the list, measures it and closes it again. If no list is found the height is 0, so the
  // check fails without a null window being measured.
  auto listHeight = [&] {
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = FindWindowByClass(u"ComboLBox");
    RECT r = list ? ScreenRect(list) : RECT{};
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    return r.bottom - r.top;
  };
  EXPECT_EQ(ScreenRect(combo).bottom - ScreenRect(combo).top, 20 * s);
  EXPECT_EQ(listHeight(), 3 * 18 * s + 2);
  // Gives a height below the normal field, 10 pixels at 96 DPI and 30 at 192. The field takes it,
  // yet the list must still open with all three rows.
  MoveWindow(combo, 4, 4, 100 * s, 20 * s - 10, TRUE);
  EXPECT_EQ(ScreenRect(combo).bottom - ScreenRect(combo).top, 20 * s - 10);
  EXPECT_EQ(listHeight(), 3 * 18 * s + 2);
}

INSTANTIATE_TEST_SUITE_P(Dpi, ComboHeights, ::testing::Values(1, 2));

// One screen to test on. Width and height repeat the numbers in size, and scale is its DPI divided
// by 96, so the four must be changed together.
struct Screen {
  const char* size;
  int width, height, scale;
};

class ComboNearTheBottom : public ::testing::TestWithParam<Screen> {};

// A field near the screen's bottom opens its list upward, every row on the
// screen and reachable; a field with room below still opens downward.
TEST_P(ComboNearTheBottom, OpensUpwardWhenTheRowsDoNotFitBelow) {
  const Screen screen = GetParam();
  Session session(SessionOptions{screen.size});
  // A popup that covers the whole screen lets the fields be placed against the screen's own
  // height.
  ControlTestHost host(WS_POPUP | WS_VISIBLE, RECT{0, 0, screen.width, screen.height});
  const int s = screen.scale, field = 20 * s, row = 18 * s;
  auto make = [&](int top) {
    HWND combo = host.add(u"COMBOBOX", u"", WS_VISIBLE | CBS_DROPDOWNLIST, {4, top, 4 + 100 * s, top + field + 9 * row + 2}, 1);
    for (const char16_t* text : {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"})
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    return combo;
  };
  // On a 320 pixel screen the field spans 280 to 300 and leaves 20 below, while nine rows need
  // 164. Opened upward, the list starts at 116; on the 240 pixel screen it starts at 36.
  HWND low = make(screen.height - 2 * field);
  RECT r = ScreenRect(low);
  Tap(r.left + 5, r.top + 5);
  HWND list = FindWindowByClass(u"ComboLBox");
  ASSERT_NE(list, nullptr);
  RECT l = ScreenRect(list);
  EXPECT_EQ(l.bottom, r.top);
  EXPECT_EQ(l.bottom - l.top, 9 * row + 2);
  EXPECT_GE(l.top, 0);
  // Skips the top border and seven rows, then aims at the middle of the eighth, which is index 7.
  Tap(l.left + 5, l.top + 1 + 7 * row + row / 2);  // the eighth item
  EXPECT_EQ(SendMessageW(low, CB_GETCURSEL, 0, 0), 7);
  if (HasFailure()) WriteScreenPng(FailurePicturePath(std::string("combo-up-") + screen.size));
  // This field ends at 40 on an unscaled screen, so even the 240 pixel height has 200 below it,
  // enough for the 164 needed.
  HWND high = make(field);
  SendMessageW(high, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_EQ(ScreenRect(FindWindowByClass(u"ComboLBox")).top, ScreenRect(high).bottom);
  SendMessageW(high, CB_SHOWDROPDOWN, FALSE, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ComboNearTheBottom,
                         ::testing::Values(Screen{"240x320@96", 240, 320, 1}, Screen{"480x640@192", 480, 640, 2},
                                           Screen{"240x240@96", 240, 240, 1}, Screen{"480x480@192", 480, 480, 2}));

}  // namespace
