/*
 * Tests modal and modeless dialogs on the headless driver, using templates laid out in memory. A
 * test queues a callback or a scripted answer first, because the modal call blocks until the
 * dialog ends. The dialog procedure then adds the controls and records what it receives in a
 * global, which the assertions read afterwards. The fixture resets that global and the modal
 * records before each of its tests. A separate test covers numbers read and written through a
 * control's text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "controls/ControlTestHost.h"
#include "platform/headless_driver_dialogs.h"

using namespace platform::headless;
using namespace platform::controls::test;

namespace {

// A template without items, built byte by byte as the programs do.
std::vector<WORD> EmptyTemplate(DWORD style, short cx, short cy) {
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
  DLGTEMPLATE header{style, 0, 0, 0, 0, cx, cy};
  std::memcpy(words.data(), &header, sizeof header);
  return words;  // then no menu, the default class, no title
}

struct Seen {
  HWND dialog = nullptr;
  LPARAM param = 0;
  std::vector<UINT> messages;
  int focusAtCommand = 0;
};
Seen gSeen;
UINT gBroadcast = 0;

INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      gSeen.dialog = dialog;
      gSeen.param = lParam;
      CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 4, 4, 100, 20, dialog,
                      reinterpret_cast<HMENU>(101), nullptr, nullptr);
      CreateWindowExW(0, u"BUTTON", u"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 4, 30, 60, 20, dialog,
                      reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
      return TRUE;
    case WM_COMMAND:
      // The field holds two things in turn: the negated id of the first control to report focus,
      // such as -101 for the edit, and from the first plain command on the id of the focused
      // control.
      if (HIWORD(wParam) == EN_SETFOCUS && gSeen.focusAtCommand == 0) gSeen.focusAtCommand = -LOWORD(wParam);
      // Notifications such as EN_CHANGE have a nonzero high word and stop here, so messages holds
      // command ids and the broadcast.
      if (HIWORD(wParam) != 0) return TRUE;
      gSeen.messages.push_back(LOWORD(wParam));
      gSeen.focusAtCommand = GetDlgCtrlID(GetFocus());
      // The added 100 tells this path from a scripted answer: IDCANCEL is 2 and returns 102, while
      // a script returns its bare value.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam) + 100);
      return TRUE;
    default:
      // The message number is registered at run time, so it cannot be a case label.
      if (message == gBroadcast) gSeen.messages.push_back(message);
      return FALSE;
  }
}

class DialogTest : public ::testing::Test {
 protected:
  DialogTest() {
    ClearModalRecords();
    gSeen = Seen{};
    gBroadcast = RegisterWindowMessageW(u"DialogTestBroadcast");
  }
  Session session;
  ControlTestHost host;
  std::vector<WORD> bytes = EmptyTemplate(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 100, 80);
  const DLGTEMPLATE* dialogTemplate() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes.data()); }
};

TEST_F(DialogTest, BackKeyEndsWithCancelWhileABroadcastCopyArrives) {
  OnNextModal([](HWND) {
    PostMessageW(HWND_BROADCAST, gBroadcast, 0, 0);
    PumpUntilIdle();
    PressBack();
  });
  INT_PTR result = DialogBoxIndirectParamW(nullptr, dialogTemplate(), host.window(), TestDialogProc, 77);
  EXPECT_EQ(result, IDCANCEL + 100);
  EXPECT_EQ(gSeen.param, 77);
  // The callback pumps the broadcast before pressing Back, which fixes this order and shows that
  // one copy arrived.
  EXPECT_EQ(gSeen.messages, (std::vector<UINT>{gBroadcast, IDCANCEL}));
  EXPECT_FALSE(IsWindow(gSeen.dialog));
  EXPECT_TRUE(IsWindowEnabled(host.window()));
}

TEST_F(DialogTest, SizeComesFromDialogUnitsAndFocusFromInitDialog) {
  RECT size{};
  int firstFocus = 0;
  OnNextModal([&](HWND dialog) {
    GetClientRect(dialog, &size);
    // Read before the keys are sent, since the OK command overwrites the field.
    firstFocus = gSeen.focusAtCommand;
    PressKey(VK_TAB);
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, dialogTemplate(), host.window(), TestDialogProc, 0), IDOK + 100);
  RECT expected{0, 0, 100, 80};
  MapDialogRect(nullptr, &expected);
  EXPECT_EQ(size.right, expected.right);
  EXPECT_EQ(size.bottom, expected.bottom);
  // The edit had the focus first; Tab moved it to OK, which Enter pressed.
  EXPECT_EQ(firstFocus, -101);
  EXPECT_EQ(gSeen.focusAtCommand, IDOK);
}

TEST_F(DialogTest, ScriptedAnswerRunsInitDialogAndEndsAtOnce) {
  ScriptModalAnswer(IDOK);
  // The bare IDOK, not 101, shows that the procedure's EndDialog did not supply the result. The OK
  // button in the record exists because WM_INITDIALOG ran first.
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, dialogTemplate(), host.window(), TestDialogProc, 5), IDOK);
  EXPECT_NE(gSeen.dialog, nullptr);
  ASSERT_EQ(ModalRecords().size(), 1u);
  EXPECT_EQ(ModalRecords()[0].kind, u"Dialog");
  EXPECT_EQ(ModalRecords()[0].buttons, (std::vector<std::u16string>{u"OK"}));
}

TEST_F(DialogTest, ItemsOfTheTemplateAreCreated) {
  // One item: an edit (atom 0x81) with id 7.
  std::vector<WORD> words = EmptyTemplate(WS_POPUP | DS_MODALFRAME, 100, 50);
  reinterpret_cast<DLGTEMPLATE*>(words.data())->cdit = 1;
  while ((words.size() * 2) % 4) words.push_back(0);
  // Item headers must start on a DWORD boundary, hence the padding above.
  std::vector<WORD> item(sizeof(DLGITEMTEMPLATE) / sizeof(WORD), 0);
  DLGITEMTEMPLATE header{WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 4, 4, 60, 12, 7};
  std::memcpy(item.data(), &header, sizeof header);
  words.insert(words.end(), item.begin(), item.end());
  // 0xFFFF announces a class atom; after it come the title with its terminator and a zero count of
  // creation data.
  for (WORD w : {WORD{0xFFFF}, WORD{0x81}, WORD{u'h'}, WORD{u'i'}, WORD{0}, WORD{0}}) words.push_back(w);
  HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                           host.window(), nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  HWND edit = GetDlgItem(dialog, 7);
  ASSERT_NE(edit, nullptr);
  WCHAR text[8];
  GetWindowTextW(edit, text, 8);
  EXPECT_EQ(std::u16string(text), u"hi");
  DestroyWindow(dialog);
}

TEST(DialogItems, IntegersReadAndWrittenThroughItemText) {
  Session session;
  ControlTestHost host;
  host.add(u"EDIT", u"", WS_VISIBLE, {0, 0, 80, 20}, 3);
  SetDlgItemInt(host.window(), 3, static_cast<UINT>(-42), TRUE);
  BOOL ok = FALSE;
  EXPECT_EQ(static_cast<int>(GetDlgItemInt(host.window(), 3, &ok, TRUE)), -42);
  EXPECT_TRUE(ok);
  SetDlgItemTextW(host.window(), 3, u"12x");
  // ok is TRUE from the call above, so the FALSE below must come from this failed parse.
  GetDlgItemInt(host.window(), 3, &ok, FALSE);
  EXPECT_FALSE(ok);
}

}  // namespace
