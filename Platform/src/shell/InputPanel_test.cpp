/*
 * Checks the keyboard layout as plain data, then the live panel through taps, edit text and screen
 * pixels. The layout tests call Keys and After directly and need no session. The panel tests run
 * once for each entry of kScreens: the fixture opens a session on that screen, the test builds a
 * host window with edits and raises the panel, and the taps that follow are judged by the text in
 * the edits and the board on show. Several steps depend on pumping messages first, since focus and
 * panel changes are read back right after it.
 */
#include "shell/InputPanel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "controls/ControlTestHost.h"
#include "platform/headless_driver_shell.h"

using namespace platform::headless;
using namespace platform::controls::test;
using platform::shell::InputPanelLayout;
using Board = InputPanelLayout::Board;
using Key = InputPanelLayout::Key;

namespace {

constexpr const char* kScreens[] = {"240x320@96", "480x640@192", "240x240@96", "480x480@192"};
constexpr Board kBoards[] = {Board::kLetters, Board::kCapitals, Board::kSymbols, Board::kNumbers};

// Characters come in the order Keys returns them, row by row, so comparing the string checks the
// order of the keys as well as their presence.
std::u16string CharactersOf(Board board) {
  std::u16string characters;
  for (const Key& key : InputPanelLayout::Keys(board, RECT{0, 0, 240, 80}))
    if (key.kind == Key::Kind::kCharacter) characters += key.character;
  return characters;
}

// A multiset ignores the order but keeps duplicates, so a second Enter on a board would fail the
// comparison.
std::multiset<Key::Kind> OtherKeysOf(Board board) {
  std::multiset<Key::Kind> kinds;
  for (const Key& key : InputPanelLayout::Keys(board, RECT{0, 0, 240, 80}))
    if (key.kind != Key::Kind::kCharacter) kinds.insert(key.kind);
  return kinds;
}

TEST(InputPanelLayout, EachBoardHasItsKeys) {
  using K = Key::Kind;
  EXPECT_EQ(u"qwertyuiopasdfghjklzxcvbnm, .", CharactersOf(Board::kLetters));
  EXPECT_EQ(u"QWERTYUIOPASDFGHJKLZXCVBNM, .", CharactersOf(Board::kCapitals));
  EXPECT_EQ(u"1234567890-/:;()$&@\"'!?+=%*#, .", CharactersOf(Board::kSymbols));
  EXPECT_EQ(u"789456-123.0", CharactersOf(Board::kNumbers));
  EXPECT_EQ((std::multiset<K>{K::kShift, K::kBackspace, K::kToSymbols, K::kEnter}), OtherKeysOf(Board::kLetters));
  EXPECT_EQ((std::multiset<K>{K::kBackspace, K::kToLetters, K::kEnter}), OtherKeysOf(Board::kSymbols));
  EXPECT_EQ((std::multiset<K>{K::kBackspace, K::kEnter}), OtherKeysOf(Board::kNumbers));
}

// Over any panel: the keys lie inside it, in four rows, none over another,
// and every point of a full row is some key's.
TEST(InputPanelLayout, KeysTileThePanelAtEverySize) {
  // The last panel is 238 by 81 and starts off the origin: neither side divides evenly into 20
  // units or 4 rows, so it exercises the rounding.
  for (const RECT panel : {RECT{0, 0, 240, 80}, RECT{0, 0, 480, 160}, RECT{0, 214, 240, 294}, RECT{3, 5, 241, 86}}) {
    for (Board board : kBoards) {
      SCOPED_TRACE(std::to_string(panel.right - panel.left) + " board " + std::to_string(static_cast<int>(board)));
      const std::vector<Key> keys = InputPanelLayout::Keys(board, panel);
      for (const Key& key : keys) {
        EXPECT_GE(key.box.left, panel.left);
        EXPECT_LE(key.box.right, panel.right);
        EXPECT_GE(key.box.top, panel.top);
        EXPECT_LE(key.box.bottom, panel.bottom);
        // The narrowest key is 2 of 20 units, a tenth of the width, and rounding its edges can
        // cost a pixel. At 238 wide the limit is 22, and the keys come out 23 or 24 wide.
        EXPECT_GE(key.box.right - key.box.left, (panel.right - panel.left) / 10 - 1);
        EXPECT_FALSE(key.label.empty());
      }
      for (int y = panel.top; y < panel.bottom; y += 3) {
        for (int x = panel.left; x < panel.right; x += 2) {
          int under = 0;
          for (const Key& key : keys) under += x >= key.box.left && x < key.box.right && y >= key.box.top && y < key.box.bottom;
          const int row = (y - panel.top) * InputPanelLayout::kRowCount / (panel.bottom - panel.top);
          // The second row of the letter boards has half-key gaps at both ends, where no key lies,
          // so there only overlap is checked.
          const bool centredRow = row == 1 && (board == Board::kLetters || board == Board::kCapitals);
          EXPECT_LE(under, 1) << x << "," << y;
          if (!centredRow) {
            EXPECT_EQ(1, under) << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(InputPanelLayout, ShiftGivesOneCapitalAndTheSwitchKeysChangeBoards) {
  // The character counts only for character keys. A missing key records a failure and yields a
  // default Key, so the remaining expectations still run.
  auto key = [](Board board, Key::Kind kind, char16_t c = 0) {
    for (const Key& k : InputPanelLayout::Keys(board, RECT{0, 0, 240, 80}))
      if (k.kind == kind && (kind != Key::Kind::kCharacter || k.character == c)) return k;
    ADD_FAILURE() << "no such key";
    return Key{};
  };
  using K = Key::Kind;
  EXPECT_EQ(Board::kCapitals, InputPanelLayout::After(Board::kLetters, key(Board::kLetters, K::kShift)));
  EXPECT_EQ(Board::kLetters, InputPanelLayout::After(Board::kCapitals, key(Board::kCapitals, K::kShift)));
  EXPECT_EQ(Board::kLetters, InputPanelLayout::After(Board::kCapitals, key(Board::kCapitals, K::kCharacter, u'K')));
  EXPECT_EQ(Board::kCapitals, InputPanelLayout::After(Board::kCapitals, key(Board::kCapitals, K::kCharacter, u' ')));
  EXPECT_EQ(Board::kLetters, InputPanelLayout::After(Board::kLetters, key(Board::kLetters, K::kCharacter, u'k')));
  EXPECT_EQ(Board::kSymbols, InputPanelLayout::After(Board::kCapitals, key(Board::kCapitals, K::kToSymbols)));
  EXPECT_EQ(Board::kLetters, InputPanelLayout::After(Board::kSymbols, key(Board::kSymbols, K::kToLetters)));
  EXPECT_EQ(Board::kSymbols, InputPanelLayout::After(Board::kSymbols, key(Board::kSymbols, K::kCharacter, u'7')));
  EXPECT_EQ(Board::kNumbers, InputPanelLayout::After(Board::kNumbers, key(Board::kNumbers, K::kEnter)));
}

class InputPanelTest : public ::testing::TestWithParam<const char*> {
 protected:
  InputPanelTest() : session_(SessionOptions{GetParam()}) {}
  // Lowers the panel and lets the messages settle while session_ is still alive, since members are
  // destroyed after this body.
  ~InputPanelTest() override {
    SIPINFO off{};
    SHSipInfo(SPI_SETSIPINFO, 0, &off, 0);
    PumpUntilIdle();
  }
  static void Open() {
    SHSipPreference(nullptr, SIP_UP);
    PumpUntilIdle();
  }
  static std::u16string Text(HWND edit) {
    // Reads at most 199 characters, leaving room for the terminator; longer text would be cut.
    WCHAR text[200] = {};
    GetWindowTextW(edit, text, 199);
    return text;
  }
  void KeepPicture(const std::string& name) {
    // Pictures are written only when the variable names a folder, and no expectation rests on
    // them.
    if (const char* folder = std::getenv("KORAVEL_TEST_SHOTS"))
      WriteScreenPng(std::string(folder) + "/InputPanel-" + name + "-" + GetParam() + ".png");
  }
  Session session_;
};

// What the panel's keys type reaches the edit as the keyboard's keys do:
// an amount on the keypad of an edit in the numbers mode, text, capitals,
// symbols and line breaks on the letters of a text edit; key-downs reach
// the control's window as typed keys do.
TEST_P(InputPanelTest, ItsKeysTypeIntoTheFocusedEditAndItsBoardFollowsTheFocus) {
  ControlTestHost host(WS_POPUP | WS_VISIBLE, {0, 26, 240, 200});
  HWND amount = host.add(u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, {10, 5, 200, 25}, 1);
  HWND text = host.add(u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, {10, 30, 200, 70}, 2);
  HWND count = host.add(u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER, {10, 75, 200, 95}, 3);
  SendMessageW(amount, EM_SETINPUTMODE, 0, IM_NUMBERS);
  std::vector<WPARAM> keyDowns;
  WNDPROC editProc = reinterpret_cast<WNDPROC>(GetWindowLongW(amount, GWL_WNDPROC));
  // A lambda turned into a plain WNDPROC cannot capture, so it reaches the list and the earlier
  // procedure through statics.
  static std::vector<WPARAM>* seen = nullptr;
  static WNDPROC previous = nullptr;
  seen = &keyDowns;
  previous = editProc;
  SetWindowLongW(amount, GWL_WNDPROC,
                 reinterpret_cast<LONG_PTR>(+[](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                   if (message == WM_KEYDOWN) seen->push_back(wParam);
                   return CallWindowProcW(previous, window, message, wParam, lParam);
                 }));
  Open();
  ASSERT_NE(nullptr, FindWindowByClass(u"SipWndClass"));

  SetFocus(amount);
  PumpUntilIdle();
  EXPECT_EQ(PanelBoard::kNumbers, InputPanelBoard());
  KeepPicture("numbers");
  // Eleven taps: the Backspace removes the last 0, so -1234.560 becomes -1234.56, and Enter adds
  // nothing to this single-line edit.
  ASSERT_TRUE(TapInputPanelKeys(u"-1234.560\b\r"));
  EXPECT_EQ(u"-1234.56", Text(amount));
  // The minus and the point must arrive as the key codes 0xBD and 0xBE, not as their character
  // values.
  EXPECT_EQ((std::vector<WPARAM>{0xBD, '1', '2', '3', '4', 0xBE, '5', '6', '0', VK_BACK, VK_RETURN}), keyDowns);
  EXPECT_FALSE(TapInputPanelKeys(u"a")) << "the keypad has no letters";

  // The panel stays up here; the move of focus alone has to change the board.
  SetFocus(text);
  PumpUntilIdle();
  EXPECT_EQ(PanelBoard::kLetters, InputPanelBoard());
  KeepPicture("letters");
  // This line needs small letters, capitals and symbols, so typing it crosses three boards. The
  // carriage return becomes a CR LF pair in the multiline edit.
  ASSERT_TRUE(TapInputPanelKeys(u"Rent, May 3 & \"Ko\"!\rLine two."));
  EXPECT_EQ(u"Rent, May 3 & \"Ko\"!\r\nLine two.", Text(text));
  EXPECT_EQ(PanelBoard::kLetters, InputPanelBoard()) << "a capital lets Shift go";

  const RECT box = ScreenRect(count);
  // This edit gets its focus from a tap and has had no input mode set, so its ES_NUMBER style
  // alone must bring up the keypad.
  Tap(box.left + 5, (box.top + box.bottom) / 2);
  EXPECT_EQ(PanelBoard::kNumbers, InputPanelBoard()) << "a digits edit brings up the keypad";
  ASSERT_TRUE(TapInputPanelKeys(u"042"));
  EXPECT_EQ(u"042", Text(count));
  // keyDowns is destroyed before host, so the edit's own procedure goes back while `seen` still
  // points at a live list.
  SetWindowLongW(amount, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(editProc));
}

TEST_P(InputPanelTest, ShiftLightsUntilACapitalIsTyped) {
  ControlTestHost host(WS_POPUP | WS_VISIBLE, {0, 26, 240, 200});
  HWND text = host.add(u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 40, 200, 60}, 2);
  SetFocus(text);
  Open();
  HWND panel = FindWindowByClass(u"SipWndClass");
  ASSERT_NE(nullptr, panel);
  RECT where = ScreenRect(panel);
  // Laying the keys over the panel's screen rectangle gives boxes in screen coordinates, which Tap
  // and ScreenShot use directly.
  const std::vector<Key> keys = InputPanelLayout::Keys(Board::kLetters, where);
  // Points into `keys`, which must stay unchanged for the rest of the test.
  const Key* shift = nullptr;
  for (const Key& key : keys)
    if (key.kind == Key::Kind::kShift) shift = &key;
  ASSERT_NE(nullptr, shift);
  // Drawn in by 2 pixels on each side, so that the key's border and its neighbours do not count as
  // lit.
  const RECT face{shift->box.left + 2, shift->box.top + 2, shift->box.right - 2, shift->box.bottom - 2};
  EXPECT_FALSE(ScreenShot().anyPixel(face, GetSysColor(COLOR_HIGHLIGHT)));
  Tap((shift->box.left + shift->box.right) / 2, (shift->box.top + shift->box.bottom) / 2);
  EXPECT_EQ(PanelBoard::kCapitals, InputPanelBoard());
  EXPECT_TRUE(ScreenShot().anyPixel(face, GetSysColor(COLOR_HIGHLIGHT)));
  KeepPicture("capitals");
  // Shift is already on for the A. Typing it drops the board back to letters, so b comes out small
  // and the Shift key is no longer lit.
  ASSERT_TRUE(TapInputPanelKeys(u"Ab"));
  EXPECT_EQ(u"Ab", Text(text));
  EXPECT_FALSE(ScreenShot().anyPixel(face, GetSysColor(COLOR_HIGHLIGHT)));
  // The letters board has no digits, so this tap has to pass through the switch key and leaves the
  // symbols up for the picture.
  ASSERT_TRUE(TapInputPanelKeys(u"1"));
  KeepPicture("symbols");
}

INSTANTIATE_TEST_SUITE_P(Screens, InputPanelTest, ::testing::ValuesIn(kScreens));

}  // namespace
