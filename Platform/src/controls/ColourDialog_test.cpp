/*
 * Runs the modal colour dialog against a headless session. ChooseColorW blocks until the dialog
 * ends, so the taps or keys are handed over beforehand through OnNextModal, or the answer is
 * scripted.
 */
#include <gtest/gtest.h>

#include "controls/ControlTestHost.h"
#include "platform/commdlg.h"
#include "platform/headless_driver_dialogs.h"

using namespace platform::headless;
using namespace platform::controls::test;

namespace {

class ColourDialogTest : public ::testing::Test {
 protected:
  ColourDialogTest() {
    ClearModalRecords();
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = host.window();
    choose.lpCustColors = custom;
    choose.Flags = CC_ANYCOLOR;
    // All custom colours start white, so a test sets just the one it needs.
    for (COLORREF& c : custom) c = RGB(255, 255, 255);
  }
  Session session;
  ControlTestHost host;
  COLORREF custom[16];
  CHOOSECOLORW choose{};
};

TEST_F(ColourDialogTest, TappedSwatchIsTheResultOfOk) {
  custom[0] = RGB(10, 20, 30);
  OnNextModal([](HWND dialog) {
    // The offsets below assume 96 dpi: border 1, margin 8, six rows of 24, a gap of 8, then 12 to
    // the middle of the swatch.
    RECT r = ScreenRect(dialog);
    // The first custom swatch sits below the six rows of basic colours.
    Tap(r.left + 1 + 8 + 12, r.top + 1 + 8 + 6 * 24 + 8 + 12);
    RECT ok = ScreenRect(GetDlgItem(dialog, IDOK));
    Tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
  });
  ASSERT_TRUE(ChooseColorW(&choose));
  EXPECT_EQ(choose.rgbResult, RGB(10, 20, 30));
  EXPECT_EQ(ModalRecords().back().kind, u"ChooseColor");
}

TEST_F(ColourDialogTest, BackKeyCancelsAndTheScriptAnswers) {
  choose.rgbResult = RGB(1, 2, 3);
  OnNextModal([](HWND) { PressBack(); });
  EXPECT_FALSE(ChooseColorW(&choose));
  // Cancelling must not touch the caller's colour.
  EXPECT_EQ(choose.rgbResult, RGB(1, 2, 3));
  ScriptModalAnswer(IDOK);
  ScriptChosenColour(RGB(0, 128, 0));
  EXPECT_TRUE(ChooseColorW(&choose));
  EXPECT_EQ(choose.rgbResult, RGB(0, 128, 0));
}

}  // namespace
