/*
 * Runs the modal unlock dialog on a headless screen with a password verifier stored in the
 * settings. DoModal returns only when the dialog ends, so everything done to the dialog happens in
 * a callback registered beforehand, which finishes by entering the right password. One group of
 * tests tries entries that must not open the dialog and looks at the cipher's key; the other
 * checks placement, title and keyboard focus. The cipher belongs to the model's single instance,
 * so its key is cleared before each run.
 */
#include "screens/lists/CUnlockDlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "model/CKVCipher.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "platform/headless_driver.h"
#include "platform/headless_driver_dialogs.h"
#include "resources/ProgramResources.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"
#include "testing/KVTitleStripProbe.h"

namespace {

namespace pt = platform::headless;

constexpr char kPassword[] = "tiger42";
constexpr char16_t kPasswordText[] = u"tiger42";
constexpr char16_t kIncorrect[] = u"That password is incorrect.";

// Stores the verifier for kPassword through the settings. For the damaged case it then overwrites
// the registry value directly with just the first 39 bytes. A failed ASSERT leaves this helper
// only, not the test calling it.
void StoreCrib(bool damaged) {
  CKVPreferences profile;
  ASSERT_EQ(0, profile.SetupProfile(nullptr, 0));
  std::uint8_t crib[CKVCipher::kVerifierSize] = {};
  CKVCipher cipher;
  cipher.MakeVerifier(crib, kPassword);
  ASSERT_TRUE(profile.SetPasswordCrib(crib));
  if (!damaged) return;
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, CKVPreferences::ProfilePath().c_str(),
                                           0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                           &disposition));
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, settings::kPasswordCrib, 0, REG_BINARY, crib, 39));
  RegCloseKey(key);
}

// The text is typed as keys, which go to the control with the focus and not to `edit`; the helper
// thus also relies on the dialog having focused its password field.
void Enter(HWND dialog, const std::u16string& text) {
  HWND edit = pt::FindWindowById(dialog, kUnlockEditId);
  SetWindowTextW(edit, u"");
  pt::TypeText(text);
  pt::ScriptModalAnswer(IDOK);  // for the refusal's message box
  pt::PressSoftKey(0);
}

// Matches kind and text exactly, so other modal windows in the records do not count as refusals.
int CountRefusals() {
  int count = 0;
  for (const pt::ModalRecord& record : pt::ModalRecords())
    if (record.kind == u"MessageBox" && record.text == kIncorrect) ++count;
  return count;
}

struct Attempt {
  const char* name;
  bool damagedCrib;
  // Acts on the open dialog before the right password is entered; it must leave the dialog open.
  std::function<void(HWND dialog)> first;
  int refusals;
};

class UnlockDialog : public ::testing::TestWithParam<Attempt> {};

TEST_P(UnlockDialog, EndsOnlyAfterTheRightPassword) {
  const Attempt& attempt = GetParam();
  pt::Session session;
  koravel::RegisterProgramResources();
  KVMessages::Register();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  CKVUIHelper::GetInstance().Init(instance);
  // A key left by an earlier attempt that succeeded would make the check for a missing key fail.
  CKVModel::GetInstance().GetCipher()->ClearKey();
  StoreCrib(attempt.damagedCrib);
  HWND owner = CreateWindowExW(0, u"STATIC", u"owner", WS_VISIBLE, 0, 0, 240, 300, nullptr,
                               nullptr, instance, nullptr);
  ASSERT_NE(nullptr, owner);
  pt::ClearModalRecords();

  // Both start with the value that fails the test, so a callback that never ran cannot pass
  // unnoticed.
  bool stayedAfterFirst = false;
  bool keyedAfterFirst = true;
  pt::OnNextModal([&](HWND dialog) {
    attempt.first(dialog);
    stayedAfterFirst = IsWindow(dialog) && IsWindowVisible(dialog);
    keyedAfterFirst = CKVModel::GetInstance().GetCipher()->HasKey();
    // Puts an intact verifier back; after the damaged one even the right password would be refused
    // and the modal loop would not end.
    StoreCrib(false);
    Enter(dialog, kPasswordText);
  });
  INT_PTR result = CUnlockDlg::GetInstance()->DoModal(instance, owner);

  EXPECT_EQ(0, result);
  EXPECT_TRUE(stayedAfterFirst);
  EXPECT_FALSE(keyedAfterFirst);
  EXPECT_TRUE(CKVModel::GetInstance().GetCipher()->HasKey());
  EXPECT_EQ(attempt.refusals, CountRefusals());
  // The typed password is never shown.
  for (const pt::ModalRecord& record : pt::ModalRecords())
    EXPECT_EQ(std::u16string::npos, record.text.find(kPasswordText));
  DestroyWindow(owner);
}

class UnlockDialogScreen : public ::testing::Test {
 protected:
  // Runs the dialog with a stored password on the screen; `first` acts on
  // it, then the right password ends it.
  INT_PTR Run(const std::string& screen, const std::function<void(HWND dialog)>& first) {
    // The session lives for one run, so each call can have a screen of its own.
    pt::Session session(pt::SessionOptions{screen});
    koravel::RegisterProgramResources();
    KVMessages::Register();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    CKVUIHelper::GetInstance().Init(instance);
    CKVModel::GetInstance().GetCipher()->ClearKey();
    StoreCrib(false);
    pt::ClearModalRecords();
    HWND owner = CreateWindowExW(0, u"STATIC", u"owner", WS_VISIBLE, 0, 0, 240, 300, nullptr,
                                 nullptr, instance, nullptr);
    pt::OnNextModal([&](HWND dialog) {
      first(dialog);
      // Text and command go straight to the windows, not through keys, so the dialog ends wherever
      // `first` has left the focus.
      SetWindowTextW(pt::FindWindowById(dialog, kUnlockEditId), kPasswordText);
      PostMessageW(dialog, WM_COMMAND, kUnlockDoneCommand, 0);
      pt::PumpUntilIdle();
    });
    INT_PTR result = CUnlockDlg::GetInstance()->DoModal(instance, owner);
    DestroyWindow(owner);
    return result;
  }
};

// Below the task bar down to the menu bar, which takes its own height once.
TEST_F(UnlockDialogScreen, CoversTheScreenDownToTheMenuBar) {
  const struct {
    const char* screen;
    // Left, top, right, bottom. On the small screen 320 - 294 leaves 26 for the menu bar, on the
    // large one 640 - 588 leaves 52.
    RECT expected;
  } cases[] = {{"240x320@96", {0, 26, 240, 294}}, {"480x640@192", {0, 52, 480, 588}}};
  for (const auto& c : cases) {
    RECT dialogRect{};
    RECT barRect{};
    // The rectangles are taken while the dialog is open, since its window no longer exists when
    // Run returns.
    EXPECT_EQ(0, Run(c.screen, [&](HWND dialog) {
      GetWindowRect(dialog, &dialogRect);
      GetWindowRect(pt::FindWindowByClass(u"menu_worker"), &barRect);
    }));
    EXPECT_EQ(dialogRect.left, c.expected.left) << c.screen;
    EXPECT_EQ(dialogRect.top, c.expected.top) << c.screen;
    EXPECT_EQ(dialogRect.right, c.expected.right) << c.screen;
    EXPECT_EQ(dialogRect.bottom, c.expected.bottom) << c.screen;
    // Equal edges mean neither a gap nor an overlap between dialog and bar.
    EXPECT_EQ(barRect.top, dialogRect.bottom) << c.screen;
  }
}

// The title strip as the other views draw it: the line under the title at
// y 20, 32 on a high-resolution screen, clear of the title's ink.
TEST_F(UnlockDialogScreen, DrawsTheTitleAboveItsSeparator) {
  const struct {
    const char* screen;
    int separator;
  } cases[] = {{"240x320@96", 20}, {"480x640@192", 32}};
  for (const auto& c : cases) {
    EXPECT_EQ(0, Run(c.screen, [&](HWND dialog) {
      // The strip is drawn by a paint message, which has to be handled before the pixels are
      // examined.
      pt::PumpUntilIdle();
      EXPECT_TRUE(kv_test::TitleStripAt(dialog, c.separator)) << c.screen;
    }));
  }
}

// The refusal's box keeps the keys while it is open, however often the
// dialog behind it is painted; once it is closed they go to the password,
// in place of the refused one.
TEST_F(UnlockDialogScreen, AnErrorBoxOverItTakesTheKeysUntilItCloses) {
  bool closedByEnter = false;
  std::u16string typedBehindTheBox = u"?";
  EXPECT_EQ(0, Run("240x320@96", [&](HWND dialog) {
    HWND edit = pt::FindWindowById(dialog, kUnlockEditId);
    // Written by the box's callback and polled by the waiting loop below.
    std::atomic<HWND> shownBox{nullptr};
    pt::OnNextModal([&](HWND box) {
      shownBox = box;
      // Each round repaints the dialog behind the box and types an x. If painting drew the focus
      // to the dialog, the x would end up in the password field.
      for (int i = 0; i < 3; ++i) {
        InvalidateRect(dialog, nullptr, TRUE);
        pt::PumpUntilIdle();
        pt::TypeText(u"x");
      }
      pt::PressKey(VK_RETURN);
      closedByEnter = !IsWindowVisible(box);
      // Should Enter not close the box, this does, so the test fails at its check instead of
      // hanging.
      if (!closedByEnter) PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    pt::TypeText(u"lion17");
    pt::PressSoftKey(0);
    // The box's loop may still be ending when the queues fall idle.
    for (int i = 0; i < 500 && (shownBox == nullptr || IsWindow(shownBox)); ++i) pt::PumpUntilIdle(10);
    pt::PumpUntilIdle();
    WCHAR text[40] = {};
    GetWindowTextW(edit, text, 40);
    typedBehindTheBox = text;
    // If the refused password were merely kept with the caret behind it, the field would now read
    // "lion17!"; a lone "!" shows that the first key replaced it.
    pt::TypeText(u"!");
    GetWindowTextW(edit, text, 40);
    EXPECT_EQ(std::u16string(text), u"!") << "the keys reach the password once the box is closed";
  }));
  EXPECT_TRUE(closedByEnter);
  // The text was read before the "!" was typed: no x got through, and the refused password was
  // still in the field.
  EXPECT_EQ(typedBehindTheBox, u"lion17");
  EXPECT_EQ(1, CountRefusals());
}

// The damaged verifier counts one refusal although the password typed is the right one. The names
// become part of the test names, so they must be unique and consist of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Attempts, UnlockDialog,
    ::testing::Values(
        Attempt{"RightPassword", false, [](HWND) {}, 0},
        Attempt{"WrongPassword", false, [](HWND d) { Enter(d, u"lion17"); }, 1},
        Attempt{"EmptyPassword", false, [](HWND d) { Enter(d, u""); }, 1},
        Attempt{"DamagedCrib", true, [](HWND d) { Enter(d, kPasswordText); }, 1},
        Attempt{"BackAndEscape", false,
                [](HWND) {
                  // Neither key may end the dialog, and neither counts as an attempt, hence no
                  // refusal box.
                  pt::PressBack();
                  pt::PressKey(VK_ESCAPE);
                },
                0}),
    [](const ::testing::TestParamInfo<Attempt>& info) { return std::string(info.param.name); });

}  // namespace
