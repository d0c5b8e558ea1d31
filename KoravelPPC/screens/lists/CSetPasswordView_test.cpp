/*
 * Drives the password view through a hosted set of windows: the password rule alone, then the view
 * that sets a password, then the program's start with one stored. Each case fills the edits, sends
 * the Done command and judges the outcome from the message boxes recorded, the current view and
 * the model's password state. A refusal opens a modal box, so its answer is scripted before the
 * command goes out. The start-up cases first store a password and close everything, because the
 * unlock is asked for only by a fresh start.
 */
#include "screens/lists/CSetPasswordView.h"

#include <gtest/gtest.h>

#include "model/CKVCategoryList.h"
#include "model/CKVPreferences.h"
#include "model/DateUtils.h"
#include "screens/KVUserMessage.h"
#include "screens/lists/CUnlockDlg.h"
#include "testing/KVTestFileAccess.h"
#include "testing/KVViewTestHost.h"

namespace {

using AccountViewsHost = kv_test::KVViewTestHost;
namespace pt = platform::headless;

TEST(PasswordRule, EmptyOrTwoDifferentCharacters) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {{"", true},   {"a", false},   {"aa", false},     {"aaaaaa", false},
                        {"ab", true}, {"aab", true},  {"tiger42", true}, {"??", false}};
  for (const Case& c : cases) EXPECT_EQ(c.valid, CSetPasswordView::IsValidPassword(c.text)) << c.text;
  EXPECT_FALSE(CSetPasswordView::IsValidPassword(nullptr));
}

class SetPasswordViewTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.StartOnData({kAccountsSummaryView}); }

  // The checks here are EXPECT because an ASSERT needs a function returning void, and this one
  // returns the view.
  CSetPasswordView& OpenSetMode() {
    host_.Navigate(kHomeSetPasswordCommand);
    EXPECT_EQ(kSetPasswordView, host_.CurrentView());
    return *CSetPasswordView::PeekInstance();
  }
  // The old edit exists only when a password is stored; without one the callers pass null for
  // `old`, which is then never used.
  void Done(CSetPasswordView& view, const char16_t* old, const char16_t* next, const char16_t* confirm) {
    if (view.GetOldEdit() != nullptr) AccountViewsHost::SetText(view.GetOldEdit(), old);
    AccountViewsHost::SetText(view.GetNewEdit(), next);
    AccountViewsHost::SetText(view.GetConfirmEdit(), confirm);
    host_.Command(view.GetWindow(), kSetPasswordDoneCommand);
  }
  // Done, answering the refusal's box.
  void Refused(CSetPasswordView& view, const char16_t* old, const char16_t* next, const char16_t* confirm) {
    // The answer must be waiting before the command is sent, since the box opens while the command
    // is being handled.
    pt::ScriptModalAnswer(IDOK);
    Done(view, old, next, confirm);
  }
  // Counts the recorded boxes by their text, loaded from the same resource the view names, so a
  // changed wording does not break the tests.
  static int Shown(UINT textId) { return AccountViewsHost::Shown(KVUserMessage::LoadText(textId)); }
  static CKVModel& Model() { return CKVModel::GetInstance(); }

  AccountViewsHost host_;
};

TEST_F(SetPasswordViewTest, WithoutAPasswordOnlyNewAndConfirmAndBothEmptyKeepsNone) {
  CSetPasswordView& view = OpenSetMode();
  EXPECT_EQ(nullptr, view.GetOldEdit());
  ASSERT_NE(nullptr, view.GetNewEdit());
  EXPECT_EQ(view.GetNewEdit(), GetFocus());
  // Two empty fields are a valid entry: the view closes as after a success, but no password comes
  // into being.
  Done(view, nullptr, u"", u"");
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  EXPECT_EQ(CKVModel::kNoPassword, Model().GetPasswordState());
}

TEST_F(SetPasswordViewTest, RefusalsSayWhatIsWrongAndChangeNothing) {
  ASSERT_EQ(0, Model().ChangePassword("tiger42", nullptr));
  CSetPasswordView& view = OpenSetMode();
  ASSERT_NE(nullptr, view.GetOldEdit());
  // The old password is checked last.
  Refused(view, u"wrong", u"lion77", u"lion78");
  // Two faults were entered at once, a wrong old password and lion77 against lion78; the box names
  // the mismatch.
  EXPECT_EQ(1, Shown(kPasswordMismatchTextId));
  // "xx" equals its confirmation and is long enough, so only the rule against equal characters can
  // refuse it.
  Refused(view, u"tiger42", u"xx", u"xx");
  EXPECT_EQ(1, Shown(kPasswordRuleTextId));
  // Both would be "??????1" in the code page.
  Refused(view, u"tiger42", u"пароль1", u"пароль1");
  EXPECT_EQ(1, Shown(kPasswordCharactersTextId));
  Refused(view, u"wrong", u"lion77", u"lion77");
  EXPECT_EQ(1, Shown(kOldPasswordWrongTextId));
  // The entry is now correct in every field; the pending reload alone makes the change fail. The
  // flag is taken back before the checks so that it does not affect what follows.
  Model().SetReloadPending(1);
  Refused(view, u"tiger42", u"lion77", u"lion77");
  Model().SetReloadPending(0);
  EXPECT_EQ(1, Shown(kPasswordChangeRefusedTextId));
  EXPECT_EQ(kSetPasswordView, host_.CurrentView());
  // VerifyPassword gives 1 for a mismatch and 0 for a match: after five refusals tiger42 still
  // holds.
  EXPECT_EQ(1, Model().VerifyPassword("lion77"));
  EXPECT_EQ(0, Model().VerifyPassword("tiger42"));
}

// A change whose files cannot be written names a full or read-only storage;
// the old password stays.
TEST_F(SetPasswordViewTest, AFailedWriteNamesTheStoragesCause) {
  // ENOSPC and EACCES have texts of their own, while EIO stands for the errors that get the
  // general one. The full storage fails at the first write, the read-only folder already at the
  // first step.
  struct Case {
    const char* what;
    int error;
    bool atFirstWrite;  // else at the first step
    UINT told;
  } cases[] = {
      {"a full storage", ENOSPC, true, kPasswordNotWrittenFullTextId},
      {"a read-only folder", EACCES, false, kPasswordNotWrittenReadOnlyTextId},
      {"a fault of the device", EIO, true, kPasswordWriteFailedTextId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSetPasswordView& view = OpenSetMode();
    // Earlier rounds leave their boxes in the records; cleared, the count of 1 below belongs to
    // this round.
    pt::ClearModalRecords();
    {
      // The inner block limits the failing file access to the change itself, so the checks, the
      // cancel and the next round work on normal files.
      KVTestFileAccess failing;
      failing.FailWith(c.error, c.atFirstWrite);
      Refused(view, nullptr, u"tiger42", u"tiger42");
    }
    EXPECT_EQ(1, Shown(c.told));
    EXPECT_EQ(kSetPasswordView, host_.CurrentView());
    EXPECT_EQ(CKVModel::kNoPassword, Model().GetPasswordState());
    // Cancel leaves the view, so that the next round can open it from the home screen again. No
    // round stores a password, which is why the old one stays null throughout.
    host_.Command(view.GetWindow(), kSetPasswordCancelCommand);
  }
}

// Killed after the change, before any later save: the lists match the accounts.
TEST_F(SetPasswordViewTest, TheChangeWritesTheListsAndTheNextDeadlineToo) {
  CKVCategoryList* categories = nullptr;
  ASSERT_EQ(0, Model().GetAccountList()->GetCategoryList(&categories));
  ItemUid pets{};
  // The new category so far exists in memory only; nothing in this test saves it explicitly.
  ASSERT_NE(nullptr, categories->FindOrAddByText(&pets, "Pets", true));
  Model().GetSettings()->SetLockTime(8);
  // Starting from 0, the deadline can reach the value expected below only if the change sets it.
  Model().GetSettings()->SetLockSecurityTime(0);
  CSetPasswordView& view = OpenSetMode();
  Done(view, nullptr, u"tiger42", u"tiger42");
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  EXPECT_GE(Model().GetSettings()->GetLockSecurityTime(), GetToday(0) + 1700);

  // The reload reads the files back, so "Pets" is found only if the password change wrote the
  // lists. The list pointer is fetched again because the reload may have replaced the lists.
  ASSERT_EQ(0, Model().Reinit());
  ASSERT_EQ(0, Model().GetAccountList()->GetCategoryList(&categories));
  EXPECT_GE(categories->FindTopLevelIndex("Pets"), 0);
}

// The start with a password: nothing is read before the unlock.
class UnlockStartTest : public ::testing::Test {
 protected:
  // The password is stored while the data are open; then the controller goes before the data it
  // shows are closed. What remains is the state on the storage, as before a program start, with no
  // boxes recorded.
  void SetUp() override {
    host_.StartOnData({kAccountsSummaryView});
    ASSERT_EQ(0, CKVModel::GetInstance().ChangePassword("tiger42", nullptr));
    CKVMainController::GetInstance().Destroy();
    CKVModel::GetInstance().CloseData();
    pt::ClearModalRecords();
  }
  // The program's start-up: settings, then view 68 or its fallback.
  void StartProgram() {
    ASSERT_EQ(0, CKVMainController::GetInstance().Create(nullptr, 0));
    pt::PumpUntilIdle();
  }
  static bool Loaded() { return CKVModel::GetInstance().GetAccountList() != nullptr; }

  AccountViewsHost host_;
};

TEST_F(UnlockStartTest, TheUnlockViewLoadsTheDataOnlyForTheRightPassword) {
  StartProgram();
  ASSERT_EQ(kUnlockView, host_.CurrentView());
  CSetPasswordView& view = *CSetPasswordView::PeekInstance();
  EXPECT_EQ(view.GetPasswordEdit(), GetFocus());
  EXPECT_FALSE(Loaded());
  // The empty entry and the one differing in its last character are refused alike, which makes the
  // two identical boxes counted below.
  for (const char16_t* wrong : {u"", u"tiger43"}) {
    AccountViewsHost::SetText(view.GetPasswordEdit(), wrong);
    pt::ScriptModalAnswer(IDOK);
    host_.Command(view.GetWindow(), kUnlockViewDoneCommand);
    EXPECT_FALSE(Loaded());
  }
  EXPECT_EQ(2, AccountViewsHost::Shown(KVUserMessage::LoadText(kPasswordIncorrectStringId)));
  AccountViewsHost::SetText(view.GetPasswordEdit(), u"tiger42");
  host_.Command(view.GetWindow(), kUnlockViewDoneCommand);
  EXPECT_TRUE(Loaded());
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
}

// Without the unlock view the start falls back to the unlock dialog.
TEST_F(UnlockStartTest, WithoutTheViewTheDialogAsksThenTheDataLoads) {
  host_.StandInFor({kUnlockView});
  // A create function returning null is what the controller sees when the view's window cannot be
  // made.
  KVViewTable::Register(kUnlockView, KVViewOps{[](HINSTANCE, ViewId, LPARAM) -> HWND { return nullptr; },
                                               [](ViewId) {}, nullptr, nullptr, nullptr});
  bool asked = false;
  // The handler has to be set before the start, because the dialog runs its modal loop inside
  // StartProgram. It notes whether the data were still unloaded at that moment, which can no
  // longer be seen afterwards.
  pt::OnNextModal([&](HWND dialog) {
    asked = IsWindowVisible(dialog) != FALSE && !Loaded();
    SetWindowTextW(pt::FindWindowById(dialog, kUnlockEditId), u"tiger42");
    pt::PressSoftKey(0);
  });
  StartProgram();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(Loaded());
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
}

}  // namespace
