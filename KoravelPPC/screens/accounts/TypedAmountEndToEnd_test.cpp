// In the built program, a new transaction's amount reached by the keys
// takes the typed amount, on the keyboard and on the input panel's keypad,
// at the four screen sizes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/test_hooks.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;

constexpr int kCheckingRow = 1;
constexpr int kAmountField = 1208;

constexpr TestScreen kScreens[] = {
    {"240x320@96", 240, 320}, {"480x640@192", 480, 640}, {"240x240@96", 240, 240}, {"480x480@192", 480, 480}};

class TypedAmountEndToEndTest : public ::testing::TestWithParam<TestScreen> {
 protected:
  // The editor of a new transaction with its amount reached from the date
  // by `key`: four steps, past the payee, the type and the check number.
  static void NewTransactionAtItsAmount(const Koravel& program, const std::string& key) {
    ASSERT_NO_FATAL_FAILURE(TapPlus(program));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(program.Do("key " + key));
    ASSERT_EQ("0", WindowText(program.Tree(), "EDIT", kAmountField).value_or("")) << program.Tree();
  }
  // A tap on each key of the panel's keypad: four rows of 7 8 9 <-,
  // 4 5 6 -, 1 2 3 . and a wide 0 beside Enter.
  static void TapKeypad(const Koravel& program, const std::string& digits) {
    std::optional<Box> panel = FindWindow(program.Tree(), "SipWndClass ");
    ASSERT_TRUE(panel.has_value()) << program.Tree();
    const int width = panel->right - panel->left;
    const int height = panel->bottom - panel->top;
    for (char digit : digits) {
      const int d = digit - '0';
      const int row = d == 0 ? 3 : 2 - (d - 1) / 3;
      const int column2 = d == 0 ? 1 : 2 * ((d - 1) % 3) + 1;  // in half keys
      ASSERT_TRUE(program.Tap(panel->left + width * column2 / 8, panel->top + height * (2 * row + 1) / 8));
    }
  }
  // The input panel's button between the soft keys opens or closes it.
  static void TapInputPanelButton(const Koravel& program, bool opens) {
    ASSERT_TRUE(program.TapWindow("menu_worker ")) << program.Tree();
    ASSERT_TRUE(WaitUntil([&] { return FindWindow(program.Tree(), "SipWndClass ").has_value() == opens; }))
        << program.Tree();
  }
  static void Done(const Koravel& program) {
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
  }

  platform::test::ScopedDeviceRoot root_;
};

TEST_P(TypedAmountEndToEndTest, TheAmountReachedByTheKeysIsTheOneTyped) {
  Koravel program(GetParam().screen);
  ASSERT_TRUE(program.WaitUntilUp());
  ASSERT_NO_FATAL_FAILURE(OpenAccount(program, kCheckingRow));

  ASSERT_NO_FATAL_FAILURE(NewTransactionAtItsAmount(program, "down"));
  ASSERT_TRUE(program.Do("text 12"));
  EXPECT_EQ("12", WindowText(program.Tree(), "EDIT", kAmountField).value_or(""));
  ASSERT_NO_FATAL_FAILURE(Done(program));
  ASSERT_TRUE(WaitUntil([&] { return ListRows(program.Tree()).size() == 1; })) << program.Tree();

  ASSERT_NO_FATAL_FAILURE(NewTransactionAtItsAmount(program, "tab"));
  ASSERT_NO_FATAL_FAILURE(TapInputPanelButton(program, true));
  ASSERT_NO_FATAL_FAILURE(TapKeypad(program, "300"));
  EXPECT_EQ("300", WindowText(program.Tree(), "EDIT", kAmountField).value_or(""));
  EXPECT_TRUE(program.Screenshot("typed-amount-keypad-" + std::to_string(GetParam().width) + "x" +
                                 std::to_string(GetParam().height))
                  .has_value());
  ASSERT_NO_FATAL_FAILURE(TapInputPanelButton(program, false));
  ASSERT_NO_FATAL_FAILURE(Done(program));
  ASSERT_TRUE(WaitUntil([&] { return ListRows(program.Tree()).size() == 2; })) << program.Tree();
  const std::string rows = ListRows(program.Tree()).at(0) + ListRows(program.Tree()).at(1);
  EXPECT_NE(std::string::npos, rows.find("\"$ -12.00 \"")) << program.Tree();
  EXPECT_NE(std::string::npos, rows.find("\"$ -300.00 \"")) << program.Tree();
  ASSERT_NO_FATAL_FAILURE(CloseRegisterAndExit(program));
}

INSTANTIATE_TEST_SUITE_P(Screens, TypedAmountEndToEndTest, ::testing::ValuesIn(kScreens), TestScreenName());

}  // namespace
