/*
 * Runs message boxes over a host window and checks their answer, their record and their pixels.
 * MessageBoxW blocks, so a test prepares the answer beforehand: either a scripted value, which
 * ends the box at once, or an action for OnNextModal, which acts on the open box from a second
 * thread. What an action captured is checked after MessageBoxW has returned, when that thread has
 * been joined.
 */
#include <gtest/gtest.h>

#include "controls/ControlTestHost.h"
#include "platform/headless_driver_dialogs.h"

using namespace platform::headless;
using namespace platform::controls::test;

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  // The records and a pending action belong to the process, not to the fixture, so leftovers of an
  // earlier test have to go first.
  MessageBoxTest() { ClearModalRecords(); }
  Session session;
  ControlTestHost host;
};

TEST_F(MessageBoxTest, ScriptedAnswerIsReturnedAndTheBoxRecorded) {
  // With a scripted answer the box is created and recorded but never shown, and no modal loop
  // runs.
  ScriptModalAnswer(IDYES);
  EXPECT_EQ(MessageBoxW(host.window(), u"Delete the payee?", u"Koravel", MB_YESNO | MB_ICONQUESTION), IDYES);
  auto records = ModalRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, u"MessageBox");
  EXPECT_EQ(records[0].text, u"Delete the payee?");
  EXPECT_EQ(records[0].caption, u"Koravel");
  EXPECT_EQ(records[0].buttons, (std::vector<std::u16string>{u"Yes", u"No"}));
  EXPECT_EQ(records[0].icon, static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_TRUE(records[0].scripted);
  // RunModal destroys the box on the scripted path too.
  EXPECT_EQ(FindWindowByText(u"Delete the payee?"), nullptr);
}

TEST_F(MessageBoxTest, TapOnAButtonAnswersWhileTheOwnerIsDisabled) {
  bool ownerDisabled = false;
  // The owner's state is sampled inside the action because RunModal enables the owner again before
  // it returns.
  OnNextModal([&](HWND box) {
    ownerDisabled = !IsWindowEnabled(host.window());
    RECT r = ScreenRect(GetDlgItem(box, IDNO));
    Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  });
  EXPECT_EQ(MessageBoxW(host.window(), u"Save?", u"Koravel", MB_YESNO | MB_ICONEXCLAMATION), IDNO);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(host.window()));
}

TEST_F(MessageBoxTest, ActionKeyChoosesTheDefaultButton) {
  // MB_DEFBUTTON2 makes the second button, Cancel, the default, so the key must not answer OK.
  OnNextModal([](HWND) { PressKey(VK_RETURN); });
  EXPECT_EQ(MessageBoxW(host.window(), u"Go on?", u"Koravel", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_EQ(ModalRecords().back().defaultButton, IDCANCEL);
}

TEST_F(MessageBoxTest, BackKeyAnswersCancelNoOrOk) {
  // These follow the preference in BackAnswer: the Yes/No box has no Cancel and answers No, and
  // the box with OK alone answers OK.
  const std::pair<UINT, int> cases[] = {
      {MB_OK | MB_ICONINFORMATION, IDOK}, {MB_YESNO, IDNO}, {MB_YESNOCANCEL, IDCANCEL}, {MB_OKCANCEL | MB_ICONERROR, IDCANCEL}};
  for (auto [type, expected] : cases) {
    OnNextModal([](HWND) { PressBack(); });
    EXPECT_EQ(MessageBoxW(host.window(), u"Text", u"Caption", type), expected) << type;
  }
}

TEST_F(MessageBoxTest, LoopDispatchesOtherMessagesOfTheThread) {
  std::vector<UINT> seen;
  UINT broadcast = RegisterWindowMessageW(u"MessageBoxTestBroadcast");
  // Notes the two expected messages in order of arrival and ignores the rest of the host's
  // traffic.
  host.hook = [&](HWND, UINT message, WPARAM, LPARAM, bool&) -> LRESULT {
    if (message == WM_APP || message == broadcast) seen.push_back(message);
    return 0;
  };
  OnNextModal([&](HWND) {
    PostMessageW(host.window(), WM_APP, 0, 0);
    PostMessageW(HWND_BROADCAST, broadcast, 0, 0);
    // Both messages must be served while the box is still open; pressing back first could end the
    // loop before they are dispatched.
    PumpUntilIdle();
    PressBack();
  });
  MessageBoxW(host.window(), u"Wait", u"Koravel", MB_OK);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_APP, broadcast}));
  // The hook refers to local variables, so it is removed before they go out of scope.
  host.hook = nullptr;
}

TEST_F(MessageBoxTest, DrawsItsCaptionIconTextAndButtons) {
  std::uint64_t inkOfIcon = 0;
  bool blueIcon = false;
  int captionRows = 0;
  bool captionText = false;
  OnNextModal([&](HWND box) {
    RECT r = ScreenRect(box);
    ScreenShot shot;
    // Skips the one-pixel border and takes the 20 rows of the caption at scale 1.
    RECT title{r.left + 1, r.top + 1, r.right - 1, r.top + 21};
    blueIcon = shot.anyPixel(RECT{r.left, title.bottom, r.left + 50, title.bottom + 50}, RGB(0, 80, 200));
    // The icon ends about 41 pixels from the left edge, so this area starts beyond it and counts
    // the ink of the text and the button.
    inkOfIcon = static_cast<std::uint64_t>(shot.inkIn(RECT{r.left + 50, title.bottom, r.right, r.bottom}));
    // The column lies in the margin right of the caption text, where the plain caption colour
    // shows. Of the 20 rows, 18 are enough for the test.
    for (int y = title.top; y < title.bottom; ++y)
      if (shot.pixel(r.right - 3, y) == GetSysColor(COLOR_ACTIVECAPTION)) ++captionRows;
    captionText = shot.anyPixel(title, GetSysColor(COLOR_CAPTIONTEXT));
    PressBack();
  });
  MessageBoxW(host.window(), u"Information text", u"OFX Error", MB_OK | MB_ICONINFORMATION);
  EXPECT_TRUE(blueIcon);
  EXPECT_GT(inkOfIcon, 50u);
  EXPECT_GE(captionRows, 18);
  EXPECT_TRUE(captionText);
}

}  // namespace
