/*
 * Drives edit controls with window messages, simulated keys, typing and taps, then checks their
 * text, selection, parent notifications and pixels. The EditTest fixture holds a session and a
 * host window; MakeEdit adds a focused edit and empties the notification record, so a later
 * host.take() yields what the test itself caused. Typed input goes to the window with the focus,
 * so the edit made last receives it until the focus moves. The picture test builds its own session
 * instead, to run at two screen densities.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "controls/ControlTestHost.h"
#include "kernel/FreedBlockWatch.h"

using namespace platform::headless;
using namespace platform::controls::test;

namespace {

class EditTest : public ::testing::Test {
 protected:
  // Declared before the host so that it is constructed first and destroyed last.
  Session session;
  ControlTestHost host;

  // The edit gets control id 9, which the expected Command values repeat. Focus is set before
  // host.take(), so the notes of creation and focusing are dropped.
  HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, LPCWSTR text = u"", RECT r = {10, 10, 150, 32}) {
    HWND edit = host.add(u"EDIT", text, WS_VISIBLE | WS_BORDER | WS_TABSTOP | style, r, 9);
    SetFocus(edit);
    host.take();
    return edit;
  }
  // Reads at most 255 characters and the terminator; a longer text would come back cut.
  static std::u16string Text(HWND edit) {
    WCHAR buffer[256];
    GetWindowTextW(edit, buffer, 256);
    return buffer;
  }
  static std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
};

TEST_F(EditTest, TypingNotifiesUpdateThenChangeForEachCharacter) {
  HWND edit = MakeEdit();
  TypeText(u"ab");
  EXPECT_EQ(Text(edit), u"ab");
  // Two typed characters give two separate pairs, update before change, not one pair for the whole
  // string.
  EXPECT_EQ(host.take(), (std::vector{Command(9, EN_UPDATE), Command(9, EN_CHANGE), Command(9, EN_UPDATE),
                                      Command(9, EN_CHANGE)}));
}

TEST_F(EditTest, ProgrammaticTextNotifiesChangeButSelectionDoesNot) {
  HWND edit = MakeEdit();
  SetWindowTextW(edit, u"12.50");
  EXPECT_EQ(host.take(), (std::vector{Command(9, EN_UPDATE), Command(9, EN_CHANGE)}));
  SendMessageW(edit, EM_SETSEL, 1, 3);
  EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{1, 3}));
  // A start of 0 with an end of -1 selects everything, which for the five characters of "12.50"
  // reads back as 0 to 5.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 5}));
  // With null pointers the positions still come back in the return value, start in the low word
  // and end in the high word.
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(0, 5));
  EXPECT_TRUE(host.take().empty());
}

TEST_F(EditTest, FocusChangesNotify) {
  HWND first = MakeEdit();
  HWND second = host.add(u"EDIT", u"", WS_VISIBLE, {10, 40, 150, 60}, 10);
  host.take();
  SetFocus(second);
  // The edit losing the focus reports before the one gaining it.
  EXPECT_EQ(host.take(), (std::vector{Command(9, EN_KILLFOCUS), Command(10, EN_SETFOCUS)}));
  RECT r = ScreenRect(first);
  Tap(r.left + 5, r.top + 5);
  EXPECT_EQ(GetFocus(), first);
}

// One row of the key table: the starting text, the keys pressed in order, and the text and caret
// position they must leave.
struct KeyCase {
  const char16_t* start;
  std::vector<UINT> keys;
  const char16_t* expected;
  DWORD caret;
};

TEST_F(EditTest, EditingKeys) {
  const KeyCase cases[] = {
      {u"abc", {VK_HOME, VK_DELETE}, u"bc", 0},
      {u"abc", {VK_END, VK_BACK}, u"ab", 2},
      {u"abc", {VK_HOME, VK_RIGHT, VK_BACK}, u"bc", 0},
      {u"abc", {VK_END, VK_LEFT, VK_LEFT, VK_DELETE}, u"ac", 1},
      {u"abc", {VK_HOME, VK_BACK}, u"abc", 0},
      {u"abc", {VK_END, VK_DELETE}, u"abc", 3},
  };
  HWND edit = MakeEdit();
  for (const KeyCase& c : cases) {
    // The same edit serves all rows, so the text is set afresh. The key lists open with Home or
    // End, so no row depends on where the previous one left the caret.
    SetWindowTextW(edit, c.start);
    for (UINT key : c.keys) PressKey(key);
    EXPECT_EQ(Text(edit), c.expected) << platform::Utf16ToUtf8(c.start);
    EXPECT_EQ(Selection(edit).first, c.caret);
    // Both ends of the selection must equal the caret, which also proves that no selection is left
    // over.
    EXPECT_EQ(Selection(edit).second, c.caret);
  }
}

TEST_F(EditTest, ShiftArrowsSelectAndTypingReplacesTheSelection) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, u"");
  SetWindowTextW(edit, u"hello");
  PressKey(VK_END);
  KeyDown(VK_SHIFT);
  PressKey(VK_LEFT);
  PressKey(VK_LEFT);
  KeyUp(VK_SHIFT);
  // The caret went from 5 to 3 while the anchor stayed at 5; EM_GETSEL reports the lower position
  // first. Typing "p" then replaces "lo", turning "hello" into "help".
  EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{3, 5}));
  TypeText(u"p");
  EXPECT_EQ(Text(edit), u"help");
}

TEST_F(EditTest, LimitStopsTypingAndReportsMaxText) {
  HWND edit = MakeEdit();
  SendMessageW(edit, EM_LIMITTEXT, 3, 0);
  TypeText(u"abcd");
  EXPECT_EQ(Text(edit), u"abc");
  auto notes = host.take();
  // The refused fourth character is the last thing typed, so its EN_MAXTEXT must be the last note.
  EXPECT_EQ(notes.back(), Command(9, EN_MAXTEXT));
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 3);
}

TEST_F(EditTest, NumberStyleTakesDigitsOnly) {
  HWND edit = MakeEdit(ES_NUMBER);
  TypeText(u"1a2.3");
  EXPECT_EQ(Text(edit), u"123");
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheEdge) {
  // The edit is only 40 pixels wide, so twenty wide letters cannot fit. The exact number that does
  // depends on the font, hence the loose bounds.
  HWND edit = MakeEdit(0, u"", {10, 10, 50, 32});
  TypeText(u"mmmmmmmmmmmmmmmmmmmm");
  EXPECT_LT(Text(edit).size(), 20u);
  EXPECT_GT(Text(edit).size(), 0u);
  // MakeEdit moves the focus to this second edit, so the next typing lands here and not in the
  // first one.
  HWND scrolling = MakeEdit(ES_AUTOHSCROLL, u"", {10, 40, 50, 62});
  TypeText(u"mmmmmmmmmmmmmmmmmmmm");
  EXPECT_EQ(Text(scrolling).size(), 20u);
  // The caret end of the text stays in view.
  RECT r = ScreenRect(scrolling);
  EXPECT_GT(ScreenShot().inkIn(RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}), 10);
}

TEST_F(EditTest, MultilineEnterInsertsCrLfAndWrapsWords) {
  HWND edit = MakeEdit(ES_MULTILINE | WS_VSCROLL, u"", {10, 10, 110, 60});
  TypeText(u"one");
  PressKey(VK_RETURN);
  TypeText(u"two");
  EXPECT_EQ(Text(edit), u"one\r\ntwo");
  EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 2);
  SetWindowTextW(edit, u"several words that cannot fit on one narrow line");
  EXPECT_GT(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 2);
  // Backspace takes the CR LF pair at once.
  SetWindowTextW(edit, u"a\r\nb");
  // Position 3 lies between the LF and "b", so one Backspace has to remove positions 1 and 2
  // together.
  SendMessageW(edit, EM_SETSEL, 3, 3);
  PressKey(VK_BACK);
  EXPECT_EQ(Text(edit), u"ab");
}

TEST_F(EditTest, MultilineScrollsToKeepTheCaretInView) {
  HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, u"", {10, 10, 110, 50});
  for (int i = 0; i < 8; ++i) {
    TypeText(u"line");
    PressKey(VK_RETURN);
  }
  EXPECT_GT(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  PressKey(VK_UP);
  PressKey(VK_UP);
  // Eight lines each ended by Enter leave the caret on the empty ninth line, index 8; two steps up
  // give 6. A character index of -1 asks for the line of the caret.
  EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 6);
}

TEST_F(EditTest, PasswordCharacterChangesOnALiveEdit) {
  HWND edit = MakeEdit(ES_PASSWORD | ES_AUTOHSCROLL);
  TypeText(u"iiii");
  EXPECT_EQ(Text(edit), u"iiii");
  EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), u'*');
  RECT r = ScreenRect(edit);
  RECT inside{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  // Without the focus no caret is drawn, so the two ink counts differ only by the characters
  // shown.
  SetFocus(nullptr);
  int masked = ScreenShot().inkIn(inside);
  SendMessageW(edit, EM_SETPASSWORDCHAR, 0, 0);
  int plain = ScreenShot().inkIn(inside);
  EXPECT_NE(masked, plain);
  // Setting the password character to 0 must also clear the style bit, not just the masking.
  EXPECT_FALSE(GetWindowLongW(edit, GWL_STYLE) & ES_PASSWORD);
  // The password never lands in the window manager's copy of the text.
  SendMessageW(edit, EM_SETPASSWORDCHAR, u'*', 0);
  SetWindowTextW(edit, u"secret");
  EXPECT_EQ(FindWindowByText(u"secret"), nullptr);
}

// Typed, rubbed out, replaced, read and destroyed: no heap block the
// password edit gives back holds the start of the password.
TEST_F(EditTest, APasswordLeavesNoCopyInTheMemoryTheEditGivesBack) {
  constexpr char16_t kSecret[] = u"Qz7#pass-Word9-and-more-of-it";
  // The watch looks for the first four characters, eight bytes. The strings of one character made
  // by typeSecret are too short to match.
  const std::string_view start(reinterpret_cast<const char*>(kSecret), 4 * sizeof(char16_t));
  // One character at a time: a string of the whole password would be the
  // test's own copy.
  auto typeSecret = [&] {
    for (const char16_t* c = kSecret; *c != 0; ++c) TypeText(std::u16string(1, *c));
  };
  // Created before the edit, so that the blocks the edit frees from its creation on are covered.
  platform::test::FreedBlockWatch watch(start);
  HWND edit = MakeEdit(ES_PASSWORD | ES_AUTOHSCROLL);
  typeSecret();
  // The secret has 29 characters, so 20 Backspaces leave the first nine, "Qz7#pass-". Typing it
  // again makes 38, which fits the 64-character read buffer.
  for (int i = 0; i < 20; ++i) PressKey(VK_BACK);
  typeSecret();
  WCHAR read[64] = {};
  GetWindowTextW(edit, read, 64);
  // Compared in place: strings made of it would be the test's own copies.
  const std::u16string_view typed(read);
  // The first nine characters are the remainder of the first typing, the rest is the whole second
  // one.
  EXPECT_TRUE(typed.substr(0, 9) == u"Qz7#pass-" && typed.substr(9) == kSecret);
  SetWindowTextW(edit, u"");
  typeSecret();
  DestroyWindow(edit);
  // The count is read only after destruction and the pending messages are done, so blocks released
  // that late are included.
  PumpUntilIdle();
  EXPECT_EQ(watch.hits(), 0);
}

TEST_F(EditTest, DisabledEditKeepsItsTextAndTakesNoInput) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, u"TTT");
  EnableWindow(edit, FALSE);
  // The edit had been given the focus by MakeEdit before it was disabled, yet the character must
  // not arrive.
  TypeText(u"x");
  EXPECT_EQ(Text(edit), u"TTT");
  RECT r = ScreenRect(edit);
  EXPECT_TRUE(ScreenShot().anyPixel(r, GetSysColor(COLOR_GRAYTEXT)));
  if (HasFailure()) WriteScreenPng(FailurePicturePath("edit-disabled"));
}

// Kept at file scope because a window procedure is a plain function and cannot capture it; the
// test stores it before typing.
WNDPROC gOriginal = nullptr;
// Swallows "x" and raises other lower-case letters by subtracting 32, so "a" (97) becomes "A"
// (65). Whatever is not swallowed must go on to the previous procedure, or the edit would stop
// working.
LRESULT CALLBACK UpperOnly(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && wParam == u'x') return 0;
  if (message == WM_CHAR && wParam >= u'a' && wParam <= u'z') wParam -= 32;
  return CallWindowProcW(gOriginal, window, message, wParam, lParam);
}

TEST_F(EditTest, SubclassSeesCharactersFirst) {
  HWND edit = MakeEdit();
  gOriginal = reinterpret_cast<WNDPROC>(SetWindowLongW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(UpperOnly)));
  TypeText(u"axb");
  EXPECT_EQ(Text(edit), u"AB");
}

TEST_F(EditTest, InputModeIsAcceptedAndRemembered) {
  HWND edit = MakeEdit();
  EXPECT_TRUE(SendMessageW(edit, EM_SETINPUTMODE, 0, IM_NUMBERS));
  EXPECT_EQ(SendMessageW(edit, EM_GETINPUTMODE, 0, 0), IM_NUMBERS);
}

TEST_F(EditTest, RightAlignedTextEndsAtTheRightEdge) {
  HWND edit = MakeEdit(ES_RIGHT, u"42", {10, 10, 150, 32});
  // Taking the focus away keeps the caret out of the measured ink.
  SetFocus(nullptr);
  RECT r = ScreenRect(edit);
  auto span = ScreenShot().inkSpan(RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
  // In an edit 140 pixels wide, ink that begins more than 100 pixels from the left shows that "42"
  // sits at the right.
  EXPECT_GT(span.first - r.left, 100);
}

// The parameter is the scale: 1 runs at 96 dpi, 2 at 192 dpi with doubled sizes.
class EditPicture : public ::testing::TestWithParam<int> {};

TEST_P(EditPicture, FieldBorderCaretAndDisabledText) {
  int s = GetParam();
  Session session(SessionOptions{s == 2 ? "480x640@192" : "240x320@96"});
  ControlTestHost host;
  HWND edit = host.add(u"EDIT", u"", WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, {4, 4, 4 + 100 * s, 4 + 20 * s}, 1);
  RECT r = ScreenRect(edit);
  // Leaves out the one-pixel border, so that ink inside can only come from the caret or the text.
  RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // Taken before the edit gets the focus; the bare field must show its black border and no ink
  // within.
  ScreenShot empty;
  EXPECT_EQ(empty.pixel(r.left, r.top + 4), RGB(0, 0, 0));
  EXPECT_EQ(empty.inkIn(inside), 0);
  SetFocus(edit);
  EXPECT_GE(ScreenShot().inkIn(inside), 8 * s);  // the caret
  SetWindowTextW(edit, u"Text");
  SetFocus(nullptr);
  EnableWindow(edit, FALSE);
  EXPECT_TRUE(ScreenShot().anyPixel(inside, GetSysColor(COLOR_GRAYTEXT)));
  if (HasFailure()) WriteScreenPng(FailurePicturePath("edit-" + std::to_string(96 * s)));
}

INSTANTIATE_TEST_SUITE_P(Dpi, EditPicture, ::testing::Values(1, 2));

}  // namespace
