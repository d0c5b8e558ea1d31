/*
 * Checks the request steps without a server. The operations given to Run are small lambdas that
 * return a chosen result, so the tests can fix the outcome and watch the progress window and the
 * boxes around it. Prompts and boxes are answered by handlers set before the call that opens them,
 * because that call returns only when the box is closed. The remaining tests call the password,
 * institution and result functions directly on model objects.
 */
#include "screens/online/COnlineRequest.h"

#include <gtest/gtest.h>

#include <string>

#include "model/CFiItem.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVProgress.h"
#include "platform/headless_driver.h"
#include "platform/headless_driver_dialogs.h"
#include "resources/ProgramResources.h"
#include "screens/online/CKVOnlineProgressDlg.h"
#include "screens/online/CPasswordPromptDlg.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"

namespace {

namespace pt = platform::headless;

class OnlineRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterProgramResources();
    KVMessages::Register();
    instance_ = GetModuleHandleW(nullptr);
    CKVUIHelper::GetInstance().Init(instance_);
    view_ = CreateWindowExW(0, u"STATIC", u"view", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                            instance_, nullptr);
    // A fatal check, so that no test body runs with a null owner window.
    ASSERT_NE(nullptr, view_);
    pt::ClearModalRecords();
  }
  void TearDown() override { DestroyWindow(view_); }

  // Searches by window class, so it tells whether the window exists at the moment of the call,
  // also from inside an operation or a modal handler.
  static bool ProgressWindowUp() { return pt::FindWindowByClass(kOnlineProgressClassName) != nullptr; }

  pt::Session session_;
  HINSTANCE instance_ = nullptr;
  HWND view_ = nullptr;
};

TEST_F(OnlineRequestTest, RequestRunsUnderTheProgressWindowWhichIsGoneAfterwards) {
  bool windowDuringRequest = false;
  bool cancelSeen = false;
  int code = COnlineRequest::Run(instance_, view_, [&](CKVProgress* progress) {
    windowDuringRequest = ProgressWindowUp();
    // EXPECT does not stop the lambda, so the null test after it is what keeps the loop from using
    // a null sink.
    EXPECT_NE(nullptr, progress);
    if (progress == nullptr) return OnlineResult{};
    for (int step = 0; step < 20; ++step) {
      progress->Step(static_cast<uint16_t>(step));
      // Once set, the flag stays set, so a stray cancel in any of the 20 steps is still visible at
      // the end.
      cancelSeen = cancelSeen || progress->TakeCancelFlag();
    }
    return OnlineResult{};
  });
  EXPECT_EQ(0, code);
  EXPECT_TRUE(windowDuringRequest);
  EXPECT_FALSE(cancelSeen);
  EXPECT_FALSE(ProgressWindowUp());
  EXPECT_TRUE(pt::ModalRecords().empty());
}

TEST_F(OnlineRequestTest, FailureIsExplainedOverTheViewOnceTheWindowIsGone) {
  // Starts as true, so the test also fails when the handler is never called.
  bool windowWhileShown = true;
  pt::OnNextModal([&](HWND) {
    windowWhileShown = ProgressWindowUp();
    pt::PressKey(VK_RETURN);
  });
  int code = COnlineRequest::Run(instance_, view_, [](CKVProgress*) {
    // The text given here is not the one shown: for 15500 the box has its own sentence, as the
    // checks below expect.
    return OnlineResult{15500, "SIGNON INVALID"};
  });
  EXPECT_EQ(15500, code);
  EXPECT_FALSE(windowWhileShown);
  auto records = pt::ModalRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(u"The Customer ID or Password for this account is invalid.", records[0].text);
  EXPECT_EQ(u"OFX Error", records[0].caption);
}

TEST_F(OnlineRequestTest, CancelPressedDuringTheRequestEndsItSilently) {
  int code = COnlineRequest::Run(instance_, view_, [](CKVProgress* progress) {
    // Cancel is pressed at step 3 and the remaining steps give it time to arrive. If it never did,
    // the operation would return 0 and the code check would fail.
    for (int step = 0; step < 100 && progress != nullptr; ++step) {
      progress->Step(static_cast<uint16_t>(step));
      if (step == 3) pt::PressSoftKey(0);
      if (progress->TakeCancelFlag()) return OnlineResult{kOnlineCancelledCode, "cancelled"};
    }
    return OnlineResult{};
  });
  EXPECT_EQ(kOnlineCancelledCode, code);
  EXPECT_TRUE(pt::ModalRecords().empty());
}

TEST_F(OnlineRequestTest, SavedPasswordIsUsedAndOnlyAnEmptyOneIsAskedFor) {
  CKVAccountList dataSet;
  CKVAccount account(&dataSet);
  account.SetBankName("First Bank");
  account.SetAccountNumber("12345");
  account.SetSavedPassword("stored1");
  OnlinePassword password;
  EXPECT_TRUE(COnlineRequest::ObtainPassword(instance_, view_, account, password));
  EXPECT_STREQ("stored1", password.Text());
  EXPECT_TRUE(pt::ModalRecords().empty());

  // The buffer still holds "stored1" at this point, so the check for "typed2" also shows that the
  // earlier password was replaced.
  account.SetSavedPassword("");
  pt::OnNextModal([&](HWND dialog) {
    EXPECT_NE(nullptr, pt::FindWindowByText(u"First Bank", dialog));
    EXPECT_NE(nullptr, pt::FindWindowByText(u"12345", dialog));
    SetFocus(pt::FindWindowById(dialog, kPasswordEditId));
    pt::TypeText(u"typed2");
    pt::PressSoftKey(0);
  });
  EXPECT_TRUE(COnlineRequest::ObtainPassword(instance_, view_, account, password));
  EXPECT_STREQ("typed2", password.Text());

  // The buffer holds "typed2" before this prompt; finding it empty afterwards shows that leaving
  // the prompt wipes it.
  pt::OnNextModal([](HWND) { pt::PressSoftKey(1); });
  EXPECT_FALSE(COnlineRequest::ObtainPassword(instance_, view_, account, password));
  EXPECT_TRUE(password.IsEmpty());
}

TEST_F(OnlineRequestTest, InstitutionIsTheLiveEntryOfTheAccountsUid) {
  CKVAccountList dataSet;
  CFiList& institutions = dataSet.GetFiList();
  // The ids 7 and 9 leave 8 free as an id that was never listed.
  institutions.OnAddFi(7, "Seventh Bank");
  institutions.OnAddFi(9, "Ninth Bank");
  CKVAccount account(&dataSet);
  account.SetFiId(7);
  CFiItem* found = COnlineRequest::FindInstitution(account);
  ASSERT_NE(nullptr, found);
  EXPECT_STREQ("Seventh Bank", found->GetName());

  // The account keeps id 7 after the deletion, so the null result shows that the list is searched
  // anew on each call.
  institutions.OnDeleteFi(7);
  EXPECT_EQ(nullptr, COnlineRequest::FindInstitution(account));
  account.SetFiId(8);
  EXPECT_EQ(nullptr, COnlineRequest::FindInstitution(account));
}

TEST_F(OnlineRequestTest, ResultOfAnEntryTakesItsStoredError) {
  CFiItem institution(7, "Seventh Bank");
  EXPECT_EQ(0, COnlineRequest::ResultOf(institution, 0).code);
  EXPECT_EQ(kOnlineCancelledCode, COnlineRequest::ResultOf(institution, kOnlineCancelledCode).code);
  // Nothing is stored in the entry yet, so the returned -1 itself becomes the code. After
  // SetLastError the same -1 gives 2003.
  EXPECT_EQ(-1, COnlineRequest::ResultOf(institution, -1).code);
  institution.SetLastError(2003, "no such account");
  OnlineResult result = COnlineRequest::ResultOf(institution, -1);
  EXPECT_EQ(2003, result.code);
  EXPECT_EQ("no such account", result.text);
}

}  // namespace
