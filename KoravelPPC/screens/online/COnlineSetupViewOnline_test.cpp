// The online setup of an account, its bank list and the bank's accounts,
// against the local FI-directory and OFX servers.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "model/CFiAccountsList.h"
#include "model/COnlineSetupSession.h"
#include "screens/online/CKVOnlineProgressDlg.h"
#include "screens/online/COnlineAccountInfoView.h"
#include "screens/online/COnlineSetupView.h"
#include "screens/online/CPasswordPromptDlg.h"
#include "screens/online/CSelectAccountView.h"
#include "screens/online/CSelectBankView.h"
#include "testing/KVMenuTaps.h"
#include "testing/KVOnlineTestSupport.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

constexpr int kChecking = 1;
// Both twins must match the UIDs in kThreeBanks, where they share the name "Twin Bank". A lookup
// by name alone cannot tell 13 from 14.
constexpr std::uint32_t kFirstTwin = 13;
constexpr std::uint32_t kSecondTwin = 14;

// Three institutions, two of them of one name.
const char kThreeBanks[] =
    "<KVFI><UPDTRS1><ADDREC><UID>12<NAME>Test Bank</ADDREC><ADDREC><UID>13<NAME>Twin Bank</ADDREC>"
    "<ADDREC><UID>14<NAME>Twin Bank</ADDREC><CHNO>8</UPDTRS1></KVFI>";

// Cuts from the first <ACCTINFO> up to, but not including, </ACCTINFORS>, so the answer stays well
// formed and simply lists no accounts. The opening tag must be present: erase throws
// std::out_of_range when the search for it fails.
std::string WithoutAccounts(std::string answer) {
  const std::size_t from = answer.find("<ACCTINFO>");
  const std::size_t to = answer.find("</ACCTINFORS>");
  answer.erase(from, to - from);
  return answer;
}

// Reads the first row, since the bank and account fields are list boxes that hold their text as an
// item. LB_GETTEXT knows no buffer size, so the text must stay under 100 characters. With no item
// the zeroed buffer gives an empty string.
std::u16string ItemText(HWND listBox) {
  WCHAR text[100] = {};
  SendMessageW(listBox, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  return text;
}

// Asks the current view for the handle at each call, so a test does not hold on to a window from
// before a change of screen.
HWND Control(OnlineSetupControl id) { return COnlineSetupView::PeekInstance()->GetControl(id); }

// GetWindowRect gives screen coordinates, which the tap takes as they are. Pumping until idle lets
// whatever the tap started finish before the caller checks the result.
void TapCentre(HWND window) {
  RECT box{};
  GetWindowRect(window, &box);
  pt::Tap((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  pt::PumpUntilIdle();
}

// Taps Cancel on the progress window's soft keys, from another thread, once
// they are up.
class ProgressCanceller {
 public:
  // The command under test keeps the test's own thread busy while the progress window is up, so
  // the tap has to come from a second thread. It looks every 5 ms and tries again until Give
  // returns an empty result, as the window can exist before the tap succeeds.
  ProgressCanceller()
      : thread_([this] {
          while (!stop_) {
            HWND window = pt::FindWindowByClass(kOnlineProgressClassName);
            if (window != nullptr && kv_test::KVMenuTaps::Give(window, kProgressCancelCommand).empty()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        }) {}
  // Raising the flag before the join ends the loop even when the progress window never came up.
  // Without it the join would wait for ever.
  ~ProgressCanceller() {
    stop_ = true;
    thread_.join();
  }

 private:
  // Declared before thread_, because members are built in order of declaration and the thread
  // reads this flag as soon as it starts.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Opens the online setup on a scratch copy of the checking account, the way the account form does.
// Tests change scratch_ through the screens and can compare it with real_, the record in the data
// set.
class OnlineSetup : public OnlineTest {
 protected:
  void SetUp() override {
    host_.StartOnData({kAccountsSummaryView, kRegisterView, kEditAccountView});
    UseWorkingServers();  // in the host's device root
    // The bank list must be in place before a test taps the bank field, as Select Bank shows its
    // rows from this answer.
    fidb.SetListAnswer(kThreeBanks);
    real_ = KVViewTestHost::Data().GetAccount(kChecking);
    // The account form's copy of the account it edits.
    scratch_ = std::make_unique<CKVAccount>(&KVViewTestHost::Data());
    // The scratch account starts with the same record as the real one, so values a test has not
    // changed can be checked against real_.
    real_->CopyRecordTo(scratch_.get());
    // The model is given a bare pointer, so the fixture stays the owner. It must be set before the
    // navigation below, which ends in the view that edits this account.
    CKVModel::GetInstance().SetEditAccount(scratch_.get());
    host_.Navigate(kOpenAccountEvent, kChecking);
    host_.Navigate(kRegisterAccountInfoCommand);
    // Goes through the register and the account form first, so that Done and Cancel have the form
    // to return to. The argument says that online access has just been switched on there.
    host_.Navigate(kAccountInfoOnlineCommand, COnlineSetupView::kSwitchedOn);
    ASSERT_EQ(kOnlineSetupView, host_.CurrentView());
    // Drops boxes recorded on the way here, so the counts in the tests cover their own steps
    // alone.
    pt::ClearModalRecords();
  }
  // scratch_ is destroyed with the fixture, after this runs. Clearing the pointer first keeps the
  // model from holding a dead account into the next test.
  void TearDown() override { CKVModel::GetInstance().SetEditAccount(nullptr); }

  COnlineSetupView& View() { return *COnlineSetupView::PeekInstance(); }

  // A failed ASSERT here leaves this helper but not the calling test, which goes on with access
  // still off.
  void EnableAccess() {
    TapCentre(Control(kEnableAccessCheckId));
    ASSERT_TRUE(View().IsAccessEnabled());
  }
  // Select bank, then the row of the institution in Select Bank.
  void ChooseBank(std::uint32_t uid) {
    // Served before the tap so that the details of the chosen institution are ready when asked
    // for. They carry the address of the local OFX server, which is where the account requests
    // then go.
    fidb.SetItemAnswer(ItemAnswer(uid, 3, ofx.Url()));
    TapCentre(Control(kBankFieldId));
    ASSERT_EQ(kSelectBankView, host_.CurrentView());
    KVReportList& list = CSelectBankView::PeekInstance()->List();
    // Finds the row by the UID stored as its item parameter, not by its text, because two rows
    // read "Twin Bank". If no row matches, the selection is left as it was and Done acts on that.
    for (int row = 0; row < list.RowCount(); ++row) {
      LVITEMW item{};
      item.mask = LVIF_PARAM;
      item.iItem = row;
      SendMessageW(list.Window(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
      if (static_cast<std::uint32_t>(item.lParam) == uid) KVViewTestHost::SelectRow(list.Window(), row);
    }
    host_.Command(kChooseDoneCommand);
    ASSERT_EQ(kOnlineSetupView, host_.CurrentView());
  }
  // The password field's placeholder goes when the field is tapped.
  void TypeCredentials(const std::u16string& customerId, const std::u16string& password) {
    // Puts the texts straight into the fields. An empty password is a case of its own: the account
    // request then asks for one in the password prompt.
    KVViewTestHost::SetText(Control(kCustomerIdFieldId), customerId);
    KVViewTestHost::SetText(Control(kOnlinePasswordFieldId), password);
  }

  KVViewTestHost host_;
  CKVAccount* real_ = nullptr;
  std::unique_ptr<CKVAccount> scratch_;
};

// The whole setup: access, a bank of two with one name, the credentials,
// an account the bank listed, Done.
TEST_F(OnlineSetup, ABankAndOneOfItsAccountsReachTheAccountAtDone) {
  EnableAccess();
  ChooseBank(kSecondTwin);
  EXPECT_EQ(kSecondTwin, scratch_->GetFiId()) << "the row's own bank, not the first of its name";
  EXPECT_EQ(u"Twin Bank", ItemText(Control(kBankFieldId)));
  TypeCredentials(u"user", u"pa55word");
  host_.Command(kOnlineSetupSelectAccountCommand);
  ASSERT_EQ(kSelectAccountView, host_.CurrentView());
  KVReportList& accounts = CSelectAccountView::PeekInstance()->List();
  ASSERT_EQ(2, accounts.RowCount());
  // Rows count from 0, so this is the second account listed, 4111000011112222. The checks after
  // Done expect its type, 3, and an empty bank ID, so values left over from the old account would
  // show.
  KVViewTestHost::SelectRow(accounts.Window(), 1);
  host_.Command(kChooseDoneCommand);
  ASSERT_EQ(kOnlineSetupView, host_.CurrentView());
  EXPECT_EQ(u"user", KVViewTestHost::Text(Control(kCustomerIdFieldId))) << "typed texts come back";

  host_.Command(kOnlineSetupDoneCommand);
  EXPECT_EQ(kEditAccountView, host_.CurrentView());
  EXPECT_TRUE(scratch_->IsOnline());
  EXPECT_STREQ("4111000011112222", scratch_->GetAccountNumber());
  EXPECT_EQ(3, scratch_->GetType());
  EXPECT_STREQ("", scratch_->GetBankId());
  EXPECT_STREQ("user", scratch_->GetCustomerId());
  EXPECT_STREQ("pa55word", scratch_->GetSavedPassword());
  EXPECT_STREQ("Twin Bank", scratch_->GetBankName());
  // The setup kept in the model ends with Done. One left behind could hand its old texts to the
  // next setup of this account.
  EXPECT_EQ(nullptr, CKVModel::GetInstance().GetOnlineSetup(scratch_.get()));
}

// What the account-information answer leads to.
TEST_F(OnlineSetup, TheAccountInformationAnswerDecidesTheNextScreen) {
  // One answer of the server and its outcome: serve installs the reply, reached is the screen
  // expected after the tap, and a null message means that no box may appear.
  struct Case {
    const char* name;
    std::function<void()> serve;
    ViewId reached;
    const char16_t* message;
  };
  const Case cases[] = {
      {"two accounts", [] {}, kSelectAccountView, nullptr},
      {"none",
       [this] {
         ofx.SetBody(Kind::kAccountInfo, WithoutAccounts(finlet::test::OfxTestServer::Exchange("accountinfo.ofx")));
       },
       kOnlineAccountInfoView, nullptr},
      {"refused",
       [this] {
         ofx.SetBody(Kind::kAccountInfo,
                     Refused(finlet::test::OfxTestServer::Exchange("accountinfo.ofx"), "<SONRS>", 15500, "No"));
       },
       kOnlineSetupView, u"The Customer ID or Password for this account is invalid."},
      // A bank without the request, or one that fails it: typed in by hand.
      {"not offered",
       [this] {
         ofx.SetBody(Kind::kAccountInfo,
                     Refused(finlet::test::OfxTestServer::Exchange("accountinfo.ofx"), "<TRNUID>2", 2000, "No"));
       },
       kOnlineAccountInfoView, nullptr},
      {"server error",
       [this] { ofx.SetReply(Kind::kAccountInfo, platform::test::ServerReply::Http(500, "down")); },
       kOnlineAccountInfoView, nullptr},
  };
  EnableAccess();
  ChooseBank(OnlineTest::kBankUid);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: the working servers come back first, which undoes the previous case's
    // reply, then the bank's details are served again, and serve runs last so that its reply is
    // the one that stands.
    UseWorkingServers();
    fidb.SetItemAnswer(ItemAnswer(kBankUid, 3, ofx.Url()));
    c.serve();
    // An earlier case may have left a password in the account. Emptying it makes the check for the
    // refused case meaningful.
    scratch_->SetSavedPassword("");
    TypeCredentials(u"user", u"pa55word");
    pt::ClearModalRecords();
    // A box shown where none should be is answered and recorded.
    pt::ScriptModalAnswer(IDOK);
    TapCentre(Control(kAccountFieldId));
    // Takes back the scripted answer when no box used it. Otherwise it would wait for a box in a
    // later case.
    pt::TakeScriptedModalAnswer();
    EXPECT_EQ(c.reached, host_.CurrentView());
    std::vector<pt::ModalRecord> boxes = pt::ModalRecords();
    if (c.message != nullptr) {
      // ASSERT rather than EXPECT, since the next line reads boxes[0] and must not run on an empty
      // vector.
      ASSERT_EQ(1u, boxes.size());
      EXPECT_EQ(c.message, boxes[0].text);
      EXPECT_STREQ("", scratch_->GetSavedPassword()) << "a refused password is not kept";
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    // Select Account and the hand-entry screen take the same cancel command. The refused case has
    // stayed on the setup and needs none. Each round must end there, as the next one taps its
    // account field.
    if (host_.CurrentView() != kOnlineSetupView) host_.Command(kChooseCancelCommand);
    ASSERT_EQ(kOnlineSetupView, host_.CurrentView());
  }
}

TEST_F(OnlineSetup, CancelOnTheProgressWindowStaysSilently) {
  EnableAccess();
  ChooseBank(kBankUid);
  TypeCredentials(u"user", u"pa55word");
  // The 400 ms delay keeps the request open long enough for the canceller, which looks every 5 ms,
  // to find the progress window and tap it.
  ofx.SetReply(Kind::kAccountInfo,
               [] {
                 auto reply = platform::test::ServerReply::Http(
                     200, finlet::test::OfxTestServer::Exchange("accountinfo.ofx"), "application/x-ofx");
                 reply.delayMs = 400;
                 return reply;
               }());
  {
    // The canceller must exist before the command, which returns when the request is over. The end
    // of the block joins its thread, so nothing is still tapping when the checks run.
    ProgressCanceller canceller;
    host_.Command(kOnlineSetupSelectAccountCommand);
  }
  EXPECT_EQ(kOnlineSetupView, host_.CurrentView());
  EXPECT_TRUE(pt::ModalRecords().empty());
  // The typed "user" has not reached the account: a cancelled request leaves the customer ID it
  // had.
  EXPECT_STREQ(real_->GetCustomerId(), scratch_->GetCustomerId());
}

// A customer id the files cannot hold is refused before any request and
// at Done, the field taking the focus; the account keeps its own.
TEST_F(OnlineSetup, ACustomerIdTheFilesCannotHoldIsRefused) {
  const std::u16string refusal = LoadedText(kTextOutsideCodePageStringId);
  EnableAccess();
  ChooseBank(kBankUid);
  // Two kanji, which the code page of the files has no characters for.
  TypeCredentials(u"\u6771\u4eac", u"pa55word");
  pt::ScriptModalAnswer(IDOK);
  TapCentre(Control(kAccountFieldId));
  EXPECT_EQ(kOnlineSetupView, host_.CurrentView());
  EXPECT_EQ(1, KVViewTestHost::Shown(refusal));
  EXPECT_EQ(Control(kCustomerIdFieldId), GetFocus());
  // The refusal comes before any traffic: the OFX server has seen no request at all.
  EXPECT_TRUE(ofx.Http().Requests().empty());
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kOnlineSetupDoneCommand);
  EXPECT_EQ(kOnlineSetupView, host_.CurrentView());
  // The records are not cleared between the two attempts, so the count runs on: one refusal from
  // the tap and one from Done.
  EXPECT_EQ(2, KVViewTestHost::Shown(refusal));
  EXPECT_STREQ(real_->GetCustomerId(), scratch_->GetCustomerId());
}

// A password given in the prompt serves the request and nothing else.
TEST_F(OnlineSetup, APromptedPasswordNeverReachesTheAccount) {
  EnableAccess();
  ChooseBank(kBankUid);
  TypeCredentials(u"user", u"");
  // Set up before the command, because the prompt is modal and the command does not return until
  // it has been answered.
  pt::OnNextModal([](HWND dialog) {
    SetFocus(pt::FindWindowById(dialog, kPasswordEditId));
    pt::TypeText(u"prompted1");
    pt::PressSoftKey(0);
  });
  host_.Command(kOnlineSetupSelectAccountCommand);
  ASSERT_EQ(kSelectAccountView, host_.CurrentView());
  // Shows that the prompted password was really used, by looking for it in the last request sent.
  // Without this the empty saved password below would prove little.
  EXPECT_TRUE(Contains(ofx.Http().Requests().back().body, "<USERPASS>prompted1"));
  host_.Command(kChooseCancelCommand);
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kOnlineSetupDoneCommand);  // no account assigned: stays
  EXPECT_STREQ("", scratch_->GetSavedPassword());
  EXPECT_STREQ("user", scratch_->GetCustomerId());
}

// Cancel after a bank and an account were chosen puts every field back;
// the online choice just made in the form goes too.
TEST_F(OnlineSetup, CancelRestoresEveryOnlineField) {
  // A copy outside any data set, taken before the first change, holds the values that Cancel has
  // to bring back.
  CKVAccount before(nullptr);
  scratch_->CopyRecordTo(&before);
  EnableAccess();
  ChooseBank(kBankUid);
  TypeCredentials(u"user", u"pa55word");
  host_.Command(kOnlineSetupSelectAccountCommand);
  KVViewTestHost::SelectRow(CSelectAccountView::PeekInstance()->List().Window(), 0);
  host_.Command(kChooseDoneCommand);
  // Makes sure that the account did change. If the choice had not reached it, the comparisons
  // after Cancel would pass without anything having been restored.
  ASSERT_STREQ("1234567890", scratch_->GetAccountNumber());
  host_.Command(kOnlineSetupCancelCommand);
  EXPECT_EQ(kEditAccountView, host_.CurrentView());
  EXPECT_FALSE(scratch_->IsOnline());
  EXPECT_EQ(before.GetFiId(), scratch_->GetFiId());
  EXPECT_STREQ(before.GetAccountNumber(), scratch_->GetAccountNumber());
  EXPECT_STREQ(before.GetBankId(), scratch_->GetBankId());
  EXPECT_STREQ(before.GetCustomerId(), scratch_->GetCustomerId());
  EXPECT_STREQ(before.GetSavedPassword(), scratch_->GetSavedPassword());
  EXPECT_EQ(before.GetType(), scratch_->GetType());
}

// The account's own bank account may be chosen again; another account's not.
TEST_F(OnlineSetup, SelectAccountRefusesOnlyAnotherAccountsBankAccount) {
  // The real account gets the number of row 0 and account 0 that of row 1. As scratch_ is the copy
  // of the real account, row 0 is its own and may be chosen, while row 1 belongs to another
  // account.
  real_->SetBankId("121000248");
  real_->SetAccountNumber("1234567890");
  KVViewTestHost::Data().GetAccount(0)->SetAccountNumber("4111000011112222");
  EnableAccess();
  ChooseBank(kBankUid);
  TypeCredentials(u"user", u"pa55word");
  host_.Command(kOnlineSetupSelectAccountCommand);
  KVReportList& accounts = CSelectAccountView::PeekInstance()->List();
  pt::ScriptModalAnswer(IDOK);
  KVViewTestHost::SelectRow(accounts.Window(), 1);
  host_.Command(kChooseDoneCommand);
  // The refusal leaves the list open, so a different row can be chosen straight away.
  ASSERT_EQ(kSelectAccountView, host_.CurrentView());
  std::vector<pt::ModalRecord> boxes = pt::ModalRecords();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(u"That account is already in use.", boxes[0].text);
  KVViewTestHost::SelectRow(accounts.Window(), 0);
  host_.Command(kChooseDoneCommand);
  EXPECT_EQ(kOnlineSetupView, host_.CurrentView());
  EXPECT_STREQ("1234567890", scratch_->GetAccountNumber());
}

// The bank and account fields act on a tap and on Enter, never on an arrow key.
TEST_F(OnlineSetup, ArrowKeysMoveAlongTheFieldsWithoutARequest) {
  EnableAccess();
  SetFocus(Control(kEnableAccessCheckId));
  // Down goes from the check box to the bank field and on to the customer ID; two Ups lead back.
  // The bank field is crossed both ways, so a request started by mere focus would show up in the
  // count below.
  host_.Key(VK_DOWN);
  EXPECT_EQ(Control(kBankFieldId), GetFocus());
  host_.Key(VK_DOWN);
  EXPECT_EQ(Control(kCustomerIdFieldId), GetFocus());
  host_.Key(VK_UP);
  host_.Key(VK_UP);
  EXPECT_EQ(Control(kEnableAccessCheckId), GetFocus());
  EXPECT_TRUE(fidb.Http().Requests().empty());
  host_.Key(VK_DOWN);
  // Enter on the bank field does what a tap does, which shows that the field was live while the
  // arrows passed over it.
  host_.Key(VK_RETURN);
  EXPECT_EQ(kSelectBankView, host_.CurrentView());
}

TEST_F(OnlineSetup, TheMenuOffersWhatTheSetupCanDoYet) {
  // Builds a throwaway popup with the three commands and sends the message the system sends before
  // a menu opens, so the view greys its items just as in use. The command asked for must be one of
  // the three: for a missing item GetMenuState returns -1, which reads here as greyed.
  auto state = [&](UINT command) {
    HMENU popup = CreatePopupMenu();
    for (UINT id : {kOnlineSetupSelectBankCommand, kOnlineSetupSetPasswordCommand, kOnlineSetupSelectAccountCommand})
      AppendMenuW(popup, MF_STRING, id, u"item");
    SendMessageW(host_.Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 1);
    UINT flags = GetMenuState(popup, command, MF_BYCOMMAND);
    DestroyMenu(popup);
    return (flags & MF_GRAYED) == 0;
  };
  EXPECT_FALSE(state(kOnlineSetupSelectBankCommand));
  EXPECT_FALSE(state(kOnlineSetupSetPasswordCommand));
  EnableAccess();
  EXPECT_TRUE(state(kOnlineSetupSelectBankCommand));
  EXPECT_TRUE(state(kOnlineSetupSetPasswordCommand));
  EXPECT_FALSE(state(kOnlineSetupSelectAccountCommand)) << "no bank, no customer ID";
  ChooseBank(kBankUid);
  EXPECT_FALSE(state(kOnlineSetupSelectAccountCommand));
  // An empty password does not hold Select Account back, because the prompt can ask for it. A bank
  // and a customer ID are enough.
  TypeCredentials(u"user", u"");
  EXPECT_TRUE(state(kOnlineSetupSelectAccountCommand));
}

}  // namespace
