// The default font chosen on the built program: Menu, Settings, Font on
// the home screen; the accounts list is drawn in it at once and after a
// restart. The fonts are the tests' own set, so the faces are the same on
// every machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "platform/test_hooks.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;

constexpr int kFaceList = 100;
constexpr int kSizeList = 101;
constexpr int kBoldBox = 102;

class FontEndToEndTest : public ::testing::TestWithParam<TestScreen> {
 protected:
  static void SetUpTestSuite() { platform::test::PinFontSet(); }
  static void OpenFont(const Koravel& program) {
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(2, 5));  // Settings
    ASSERT_TRUE(program.ChooseMenuItem(0, 3));  // Font
    ASSERT_TRUE(program.WaitForWindow("FontView \""));
  }
  // Moves a drop-down's choice by `steps` (down when positive).
  static void Step(const Koravel& program, int id, int steps) {
    const std::optional<std::string> line = ControlLine(program.Tree(), "COMBOBOX", id);
    ASSERT_TRUE(line.has_value());
    const std::optional<Box> box = BoxOf(*line);
    ASSERT_TRUE(program.Tap(box->x(), box->y()));
    ASSERT_TRUE(program.WaitForWindow("ComboLBox "));
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) ASSERT_TRUE(program.Do(steps < 0 ? "key up" : "key down"));
    ASSERT_TRUE(program.Do("key enter"));
  }
  std::string Shot(const std::string& name) const {
    return name + "-" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
  }

  platform::test::ScopedDeviceRoot root_;
};

TEST_P(FontEndToEndTest, TheChosenDefaultFontDrawsTheAccountsList) {
  Koravel program(GetParam().screen);
  ASSERT_TRUE(program.WaitUntilUp());
  OpenFont(program);
  // From the first of Courier New, DejaVu Sans, DejaVu Sans Mono, DejaVu
  // Serif, Tahoma, Times New Roman; from the proposed size to 8, then 12.
  Step(program, kFaceList, 3);
  Step(program, kSizeList, -9);
  Step(program, kSizeList, 4);
  ASSERT_TRUE(program.TapWindow("BUTTON \"Bold\""));
  program.Screenshot(Shot("font"));
  ASSERT_TRUE(program.Do("softkey left"));  // Done
  ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));
  program.Screenshot(Shot("home-in-serif"));
  EXPECT_EQ(0, program.Stop());

  CKVModel model;
  ASSERT_EQ(0, model.OpenSettings());
  FontSetting stored;
  ASSERT_TRUE(model.GetSettings()->GetDefaultFont(stored));
  EXPECT_EQ(u"DejaVu Serif", stored.FaceName());
  EXPECT_EQ(12, stored.pointSize);
  EXPECT_EQ(FontSetting::kBold, stored.style);

  Koravel again(GetParam().screen);
  ASSERT_TRUE(again.WaitUntilUp());
  OpenFont(again);
  again.Screenshot(Shot("font-again"));
  const std::string bold = ControlLine(again.Tree(), "BUTTON", kBoldBox).value_or("");
  EXPECT_EQ(" checked", bold.substr(bold.size() - std::min<std::size_t>(bold.size(), 8))) << bold;
  ASSERT_TRUE(again.Do("softkey right"));  // Cancel
  ASSERT_TRUE(again.WaitForWindow("AccountsSummary \""));
  EXPECT_EQ(0, again.Stop());
}

INSTANTIATE_TEST_SUITE_P(Screens, FontEndToEndTest, ::testing::ValuesIn(kTestScreens), TestScreenName());

}  // namespace
