// The request procedure with the progress window against the local OFX and
// FI-directory servers.
#include <gtest/gtest.h>

#include <cstring>

#include "model/CFiItem.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVTxnList.h"
#include "testing/KVOnlineTestSupport.h"
#include "testing/OnlineRegisterTestSupport.h"
#include "platform/headless_driver.h"
#include "platform/testing_programs.h"
#include "platform/headless_driver_dialogs.h"
#include "resources/ProgramResources.h"
#include "screens/online/CKVOnlineProgressDlg.h"
#include "screens/online/COnlineAccountRequests.h"
#include "screens/online/COnlineRequest.h"
#include "resources/KoravelIds.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"

namespace {

namespace pt = platform::headless;
using Kind = finlet::test::OfxTestServer::Kind;

pt::SessionOptions SharedRoot() {
  pt::SessionOptions options;
  options.ownDeviceRoot = false;  // the servers' settings live in the fixture's root
  return options;
}

// Runs requests through one bank entry with a plain static window as the owner of the boxes.
// Members are constructed before SetUp, so the session already exists when the resources are
// registered and the window is created.
class OnlineRequestOnline : public OnlineTest {
 protected:
  void SetUp() override {
    koravel::RegisterProgramResources();
    KVMessages::Register();
    instance_ = GetModuleHandleW(nullptr);
    CKVUIHelper::GetInstance().Init(instance_);
    view_ = CreateWindowExW(0, u"STATIC", u"view", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                            instance_, nullptr);
    // Cleared last, so the record counts in the tests cover only the boxes of the test itself.
    pt::ClearModalRecords();
  }
  void TearDown() override { DestroyWindow(view_); }

  // The password rules of the bank, fetched the way the screens do.
  int FetchCriteria(PasswordCriteria* criteria, int* framesDrawn = nullptr) {
    // Follows the screens' path: Run supplies the sink, the entry reports to it, and ResultOf
    // turns the returned number into a result.
    return COnlineRequest::Run(instance_, view_, [&](CKVProgress* progress) {
      bank_.SetProgress(progress);
      auto* window = CKVOnlineProgressDlg::GetInstance();
      // Taken before the exchange, so a frame drawn while the request runs counts too.
      int before = window->GetFrameIndex();
      OnlineResult result = COnlineRequest::ResultOf(bank_, bank_.GetPasswordCriteria(criteria));
      // The wait has to happen inside the operation, because Run ends the window as soon as the
      // operation returns.
      if (framesDrawn != nullptr) *framesDrawn = WaitForFrame(*window, before);
      return result;
    });
  }

  // The window draws on its own thread; give it time on a loaded machine.
  static int WaitForFrame(const CKVOnlineProgressDlg& window, int before) {
    // The result is a yes or no, not a count: 1 when the frame index changed in time, 0 when the
    // wait ran out.
    return platform::test::WaitUntil([&] { return window.GetFrameIndex() != before; }) ? 1 : 0;
  }

  pt::Session session_{SharedRoot()};
  HINSTANCE instance_ = nullptr;
  HWND view_ = nullptr;
  CFiItem bank_{kBankUid, "Test Bank"};
};

TEST_F(OnlineRequestOnline, SuccessfulRequestAnimatesTheWindowAndShowsNothing) {
  PasswordCriteria criteria{};
  int framesDrawn = 0;
  EXPECT_EQ(0, FetchCriteria(&criteria, &framesDrawn));
  const PasswordCriteria expected{4, 12, 2, 0, 0, 0};
  // Compared as one block of bytes, so a difference in any of the six values fails the test.
  EXPECT_EQ(0, std::memcmp(&criteria, &expected, sizeof criteria));
  EXPECT_EQ(1, framesDrawn);
  EXPECT_TRUE(pt::ModalRecords().empty());
  EXPECT_EQ(nullptr, pt::FindWindowByClass(kOnlineProgressClassName));
}

TEST_F(OnlineRequestOnline, ServerRefusalIsShownWithItsTextAsPlainText) {
  // The server's text holds printf conversions. Used as a format string it would come out changed,
  // so the exact match below shows that it is passed on as data.
  ofx.SetBody(Kind::kProfile, Refused(Profile(), "<TRNUID>1", 2000, "Try %s later %n"));
  PasswordCriteria criteria{};
  // The answer is set up before the request, because the box opens inside Run, which returns only
  // once the box is closed.
  pt::ScriptModalAnswer(IDOK);
  EXPECT_EQ(2000, FetchCriteria(&criteria));
  auto records = pt::ModalRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(u"Error 2000 Try %s later %n", records[0].text);
  EXPECT_EQ(u"OFX Error", records[0].caption);
}

TEST_F(OnlineRequestOnline, UnreachableServerAsksForAConnection) {
  PointFidbAt(UnusedUrl("/koravel/FidbServer.exe"));
  PasswordCriteria criteria{};
  pt::ScriptModalAnswer(IDOK);
  // The code comes back unchanged although the box shows a sentence without it, unlike the refusal
  // above, whose box names the number 2000.
  EXPECT_EQ(12029, FetchCriteria(&criteria));
  auto records = pt::ModalRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(u"You need to have an internet connection to use this command.", records[0].text);
}

TEST_F(OnlineRequestOnline, CancelOnTheProgressWindowEndsTheRequestSilently) {
  PasswordCriteria criteria{};
  // The operation does not look at the cancel flag itself, so the cancelled code has to come out
  // of GetPasswordCriteria and pass through ResultOf.
  int code = COnlineRequest::Run(instance_, view_, [&](CKVProgress* progress) {
    bank_.SetProgress(progress);
    // The user's Cancel, handled by the window's thread before the exchange.
    SendMessageW(CKVOnlineProgressDlg::GetInstance()->GetWindow(), WM_COMMAND,
                 kProgressCancelCommand, 0);
    return COnlineRequest::ResultOf(bank_, bank_.GetPasswordCriteria(&criteria));
  });
  EXPECT_EQ(kOnlineCancelledCode, code);
  EXPECT_TRUE(pt::ModalRecords().empty());
}

// Adds an account ready for a statement download. The account is built on data_, because
// FindInstitution reaches the bank list through the account's owner; without an owner no request
// could be made.
class StatementDownloadOnline : public OnlineRequestOnline {
 protected:
  StatementDownloadOnline() {
    kv_test::ListTheTestBank(fidb, kBankUid);  // the download updates the bank list first
    checking_.SetType(0);
    checking_.SetCustomerId("user");
    checking_.SetBankId("121000248");
    checking_.SetAccountNumber("1234567890");
    checking_.SetBankName("Test Bank");
    checking_.SetFiId(kBankUid);
    checking_.SetOnline(true);
  }
  int Download() {
    // Emptied first, so the count afterwards is that of this download alone.
    downloads_.RemoveAll(true, false);
    return requests_.DownloadStatement(instance_, view_, checking_, downloads_);
  }
  // Needs at least one request to have reached the server, since back() on an empty list is
  // undefined.
  std::string LastRequest() { return ofx.Http().Requests().back().body; }

  COnlineAccountRequests requests_;
  // Declared before checking_, which is built with its address and is destroyed before it.
  CKVAccountList data_;
  CKVAccount checking_{&data_};
  CKVTxnList downloads_;
};

TEST_F(StatementDownloadOnline, SavedPasswordDownloadsWithoutAPrompt) {
  checking_.SetSavedPassword("pa55word");
  EXPECT_EQ(0, Download());
  // The same three transactions are expected in the account and in the list of downloads.
  EXPECT_EQ(3, checking_.GetTransactionCount(0));
  EXPECT_EQ(3, downloads_.GetCount());
  EXPECT_TRUE(pt::ModalRecords().empty());
  EXPECT_NE(std::string::npos, LastRequest().find("<USERID>user<USERPASS>pa55word"));
  EXPECT_EQ(nullptr, pt::FindWindowByClass(kOnlineProgressClassName));
}

TEST_F(StatementDownloadOnline, EmptySavedPasswordIsAskedForNamingTheAccount) {
  bool namedBank = false, namedNumber = false;
  // The handler runs while the prompt is open, so the captions are looked up there and checked
  // after the download. Soft key 0 ends the prompt with Done.
  pt::OnNextModal([&](HWND dialog) {
    namedBank = pt::FindWindowByText(u"Test Bank", dialog) != nullptr;
    namedNumber = pt::FindWindowByText(u"1234567890", dialog) != nullptr;
    SetFocus(pt::FindWindowById(dialog, kPasswordEditId));
    pt::TypeText(u"typed9");
    pt::PressSoftKey(0);
  });
  EXPECT_EQ(0, Download());
  EXPECT_TRUE(namedBank);
  EXPECT_TRUE(namedNumber);
  EXPECT_NE(std::string::npos, LastRequest().find("<USERID>user<USERPASS>typed9"));
  EXPECT_STREQ("", checking_.GetSavedPassword());  // the prompt stores nothing
}

TEST_F(StatementDownloadOnline, NoRequestWithoutInstitutionOrPassword) {
  // Counted before both attempts and compared after them, so a request sent by either one would
  // show.
  std::size_t requests = ofx.Http().Requests().size();
  // Soft key 1 leaves the prompt without Done, so ObtainPassword returns false.
  pt::OnNextModal([](HWND) { pt::PressSoftKey(1); });
  EXPECT_EQ(kOnlineNotMade, Download());

  checking_.SetSavedPassword("pa55word");
  // No bank is listed under this id. The saved password is set again, so the missing institution
  // is the only reason left for making no request.
  checking_.SetFiId(kBankUid + 5);
  EXPECT_EQ(kOnlineNotMade, Download());
  EXPECT_EQ(requests, ofx.Http().Requests().size());
  EXPECT_EQ(0, checking_.GetTransactionCount(0));
  // The first attempt opened the password prompt, so the records need not be empty; only the kind
  // of box used for errors is ruled out.
  for (const pt::ModalRecord& record : pt::ModalRecords()) EXPECT_NE(u"MessageBox", record.kind);
}

}  // namespace
