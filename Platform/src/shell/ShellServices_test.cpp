/*
 * Drives the shell's calls against a headless session and checks what windows and records show
 * afterwards. Each test builds its own host window on the fixture's session; those that watch
 * messages install a hook on the host. Work that is posted is only visible after PumpUntilIdle, so
 * the tests pump before they read the result.
 */
#include <gtest/gtest.h>

#include "controls/ControlTestHost.h"
#include "platform/headless_driver_shell.h"

using namespace platform::headless;
using namespace platform::controls::test;

namespace {

class ShellServicesTest : public ::testing::Test {
 protected:
  // Turns the panel off so that no open panel is left behind by a test. The pump belongs here, as
  // the session is a member and goes only after this body.
  ~ShellServicesTest() override {
    SIPINFO off{};
    SHSipInfo(SPI_SETSIPINFO, 0, &off, 0);
    PumpUntilIdle();
  }
  Session session;
};

TEST_F(ShellServicesTest, InputPanelOpensShrinksTheVisibleDesktopAndAZeroedRecordClosesIt) {
  // The host covers rows 26 to 294, so any shrinking for the panel shows in its bottom edge, and
  // closing must bring back exactly 294.
  ControlTestHost host(WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
  int changes = 0;
  SHACTIVATEINFO activation{};
  activation.cbSize = sizeof activation;
  host.hook = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool&) -> LRESULT {
    if (message == WM_SETTINGCHANGE && wParam == SPI_SETSIPINFO) {
      ++changes;
      // Passing the change on with the activation record is what lets the test expect both a
      // resized host and fSipUp set.
      SHHandleWMSettingChange(window, wParam, lParam, &activation);
    }
    return 0;
  };
  SIPINFO on{};
  on.cbSize = sizeof on;
  on.fdwFlags = SIPF_ON;
  ASSERT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &on, 0));
  PumpUntilIdle();
  SIPINFO now{};
  now.cbSize = sizeof now;
  SHSipInfo(SPI_GETSIPINFO, 0, &now, 0);
  EXPECT_TRUE(now.fdwFlags & SIPF_ON);
  EXPECT_EQ(now.rcVisibleDesktop.bottom, now.rcSipRect.top);
  EXPECT_EQ(ScreenRect(host.window()).bottom, now.rcSipRect.top);
  EXPECT_EQ(activation.fSipUp, 1u);
  EXPECT_NE(FindWindowByClass(u"SipWndClass"), nullptr);

  // Even cbSize is zero here, and the call is still expected to close the panel.
  SIPINFO zeroed{};
  SHSipInfo(SPI_SETSIPINFO, 0, &zeroed, 0);
  PumpUntilIdle();
  SHSipInfo(SPI_GETSIPINFO, 0, &now, 0);
  EXPECT_FALSE(now.fdwFlags & SIPF_ON);
  EXPECT_EQ(ScreenRect(host.window()).bottom, 294);
  // One change for opening and one for closing; a repeated notice would make this larger.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(FindWindowByClass(u"SipWndClass"), nullptr);
  // The hook refers to changes and activation, which are declared after the host and so are
  // destroyed before it.
  host.hook = nullptr;
}

TEST_F(ShellServicesTest, ActivationRemembersThePanelOfTheWindow) {
  ControlTestHost host;
  SHACTIVATEINFO activation{};
  activation.cbSize = sizeof activation;
  SHSipPreference(host.window(), SIP_UP);
  // Losing activation must store the raised panel in the record. The panel is then lowered, so
  // finding it up after WA_ACTIVE proves that it came from the record.
  SHHandleWMActivate(host.window(), WA_INACTIVE, 0, &activation, 0);
  SHSipPreference(host.window(), SIP_DOWN);
  SHHandleWMActivate(host.window(), WA_ACTIVE, 0, &activation, 0);
  SIPINFO now{};
  SHSipInfo(SPI_GETSIPINFO, 0, &now, 0);
  EXPECT_TRUE(now.fdwFlags & SIPF_ON);
  EXPECT_EQ(activation.fActive, 1u);
}

TEST_F(ShellServicesTest, FullScreenDialogFillsTheScreenAboveTheBar) {
  ControlTestHost host(WS_POPUP | WS_VISIBLE, {20, 60, 120, 160});
  SHINITDLGINFO info{SHIDIM_FLAGS, host.window(), SHIDIF_SIZEDLGFULLSCREEN};
  ASSERT_TRUE(SHInitDialog(&info));
  RECT r = ScreenRect(host.window());
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 240);
  EXPECT_EQ(r.top, 26);
  // The screen is 320 high with 26 rows kept at the bottom, so the dialog ends at 294.
  EXPECT_EQ(r.bottom, 320 - 26);
}

TEST_F(ShellServicesTest, GestureAnswersTheScriptOrWhatTheStylusDid) {
  ControlTestHost host;
  SHRGINFO info{sizeof(SHRGINFO), host.window(), {10, 10}, SHRG_RETURNCMD | SHRG_NOANIMATION};
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);  // no stylus down
  ScriptGesture(GN_CONTEXTMENU);
  EXPECT_EQ(SHRecognizeGesture(&info), static_cast<DWORD>(GN_CONTEXTMENU));

  // The host asks at every press, as a list's parent does.
  std::vector<DWORD> answers;
  int strokeMessages = 0;
  host.hook = [&](HWND window, UINT message, WPARAM, LPARAM lParam, bool&) -> LRESULT {
    if (message == WM_LBUTTONDOWN) {
      SHRGINFO press{sizeof(SHRGINFO), window, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, SHRG_RETURNCMD};
      answers.push_back(SHRecognizeGesture(&press));
    }
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONUP) ++strokeMessages;
    return 0;
  };
  Tap(100, 100);
  Drag(100, 100, 140, 100, 2);
  PointerDown(100, 100);  // held until the check gives up waiting
  // The tap and the drag each answer 0; only the hold is a context-menu gesture.
  ASSERT_EQ(answers, (std::vector<DWORD>{0, 0, GN_CONTEXTMENU}));
  // The tap and the drag have already counted their own moves and releases, so the count starts
  // afresh for the hold.
  strokeMessages = 0;
  PointerMove(120, 100);
  PointerUp(120, 100);
  EXPECT_EQ(strokeMessages, 0) << "the hold used the stroke up";
  // A new press must be judged on its own, without the earlier hold lingering.
  Tap(100, 100);
  EXPECT_EQ(answers.back(), 0u);
}

TEST_F(ShellServicesTest, InputContextCallsAreAccepted) {
  ControlTestHost host;
  HWND edit = host.add(u"EDIT", u"", WS_VISIBLE, {0, 0, 100, 20}, 1);
  EXPECT_EQ(SHSetInputContext(edit, SHIC_FEATURE_AUTOSUGGEST, nullptr), 0);
  HIMC context = ImmGetContext(edit);
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(ImmSetOpenStatus(context, FALSE));
  ImmEscape(nullptr, context, IME_ESC_SET_MODE, nullptr);
  EXPECT_TRUE(ImmReleaseContext(edit, context));
}

TEST_F(ShellServicesTest, BackKeyReachesTheFocusedEditAsBackspace) {
  ControlTestHost host;
  HWND edit = host.add(u"EDIT", u"abc", WS_VISIBLE | ES_AUTOHSCROLL, {0, 0, 100, 20}, 1);
  SetFocus(edit);
  // The caret stands behind the "c", so one backspace leaves "ab".
  SendMessageW(edit, EM_SETSEL, 3, 3);
  // WM_HOTKEY carries the virtual key in the high word of lParam and the modifiers in the low
  // word.
  SHSendBackToFocusWindow(WM_HOTKEY, VK_ESCAPE, MAKELPARAM(0, VK_ESCAPE));
  PumpUntilIdle();
  WCHAR text[8];
  GetWindowTextW(edit, text, 8);
  EXPECT_EQ(std::u16string(text), u"ab");
}

}  // namespace
