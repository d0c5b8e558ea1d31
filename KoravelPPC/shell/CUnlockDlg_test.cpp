/*
 * Runs the unlock dialog modally with scripted input and checks that it ends with 0 and a keyed
 * cipher once the right password is entered. Each parameter supplies a first action; the modal
 * hook performs it, records whether the dialog is still up without a key, stores a good crib and
 * enters the right password. Message box records then show how often an entry was refused.
 */
#include "shell/CUnlockDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/CKVCipher.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "platform/testing.h"
#include "platform/testing_dialogs.h"
#include "resources/ProgramResources.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"

namespace {

namespace pt = platform::testing;

constexpr char kPassword[] = "tiger42";
constexpr char16_t kPasswordText[] = u"tiger42";
constexpr char16_t kIncorrect[] = u"That password is incorrect.";

// Stores a verifier for kPassword; if damaged, the value is then overwritten directly in the
// registry with 39 bytes, and even the right password is expected to be refused.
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

void Enter(HWND dialog, const std::u16string& text) {
  HWND edit = pt::FindWindowById(dialog, kUnlockEditId);
  // Emptied first, so that a second attempt does not add to the text of the first.
  SetWindowTextW(edit, u"");
  pt::TypeText(text);
  // Scripted before the key press, because the modal box would hold up anything after it.
  pt::ScriptModalAnswer(IDOK);  // for the refusal's message box
  pt::PressSoftKey(0);
}

int CountRefusals() {
  int count = 0;
  for (const pt::ModalRecord& record : pt::ModalRecords())
    if (record.kind == u"MessageBox" && record.text == kIncorrect) ++count;
  return count;
}

struct Attempt {
  const char* name;
  bool damagedCrib;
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
  // The cipher belongs to a shared model; a key left by an earlier case would make the final
  // HasKey check meaningless.
  CKVModel::GetInstance().GetCipher()->ClearKey();
  StoreCrib(attempt.damagedCrib);
  HWND owner = CreateWindowExW(0, u"STATIC", u"owner", WS_VISIBLE, 0, 0, 240, 300, nullptr,
                               nullptr, instance, nullptr);
  ASSERT_NE(nullptr, owner);
  pt::ClearModalRecords();

  // Both start at the value the checks reject, so the test fails if the hook does not run.
  bool stayedAfterFirst = false;
  bool keyedAfterFirst = true;
  // Installed before DoModal, which does not return until the dialog has ended.
  pt::OnNextModal([&](HWND dialog) {
    attempt.first(dialog);
    stayedAfterFirst = IsWindow(dialog) && IsWindowVisible(dialog);
    keyedAfterFirst = CKVModel::GetInstance().GetCipher()->HasKey();
    // Replaces a damaged crib so that the right password can succeed; the other cases just store a
    // good one again.
    StoreCrib(false);
    Enter(dialog, kPasswordText);
  });
  INT_PTR result = CUnlockDlg::GetInstance().DoModal(instance, owner);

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

INSTANTIATE_TEST_SUITE_P(
    Attempts, UnlockDialog,
    ::testing::Values(
        Attempt{"RightPassword", false, [](HWND) {}, 0},
        Attempt{"WrongPassword", false, [](HWND d) { Enter(d, u"lion17"); }, 1},
        Attempt{"EmptyPassword", false, [](HWND d) { Enter(d, u""); }, 1},
        Attempt{"DamagedCrib", true, [](HWND d) { Enter(d, kPasswordText); }, 1},
        Attempt{"BackAndEscape", false,
                [](HWND) {
                  // Neither key submits the password, so no refusal is expected and the dialog
                  // must stay.
                  pt::PressBack();
                  pt::PressKey(VK_ESCAPE);
                },
                0}),
    [](const ::testing::TestParamInfo<Attempt>& info) { return std::string(info.param.name); });

}  // namespace
