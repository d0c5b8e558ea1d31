// Go Online from the register against the local FI-directory and OFX servers.
#include <gtest/gtest.h>

#include "testing/KVViewTestHost.h"
#include "testing/OnlineRegisterTestSupport.h"
#include "screens/accounts/CStatementsReportView.h"
#include "screens/online/CKVOnlineProgressDlg.h"
#include "screens/online/CPasswordPromptDlg.h"

namespace {

using namespace kv_test;

const std::vector<ViewId> kStandIns = {kAccountsSummaryView, kChooseIconView, kOnlineSetupView};

// Serves as the account's index in the data, as the model's current index and as the argument of
// the opening event.
constexpr int kChecking = 1;

// Opens the register on an account set up for online use, so that each test can call GoOnline on
// the live view and read the message boxes it left.
class RegisterGoOnline : public OnlineTest {
 protected:
  void SetUp() override {
    host_.StartOnData(kStandIns);
    UseWorkingServers();  // in the host's device root
    account_ = KVViewTestHost::Data().GetAccount(kChecking);
    SetUpOnlineAccount(fidb, *account_, kBankUid);
    // Set before the navigation because the view's Create prefers the model's current index to the
    // event's argument.
    CKVModel::GetInstance().SetCurrentAccountIndex(kChecking);
    host_.Navigate(kOpenAccountEvent, kChecking);
    view_ = CStatementsReportView::PeekInstance();
    ASSERT_NE(nullptr, view_);
    // Boxes from the set-up are dropped, so that the counts below cover only the test's own calls.
    pt::ClearModalRecords();
  }

  KVViewTestHost host_;
  CKVAccount* account_ = nullptr;
  CStatementsReportView* view_ = nullptr;
};

// The first run returns 1 without a box, since opening the summary is left to OnMenuCommand. The
// second gets the same statement again and must not store its three transactions twice.
TEST_F(RegisterGoOnline, NewTransactionsAreShownAndASecondRunFindsNothingNew) {
  ASSERT_EQ(view_->GetList(), GetFocus());
  EXPECT_EQ(1, view_->GoOnline());
  EXPECT_EQ(view_->GetList(), GetFocus()) << "the list has the focus again";
  EXPECT_EQ(3, view_->Pane().RowCount());
  EXPECT_TRUE(pt::ModalRecords().empty());
  EXPECT_EQ(nullptr, pt::FindWindowByClass(kOnlineProgressClassName));

  // Answers are scripted before the call, because the box opens and closes inside GoOnline.
  pt::ScriptModalAnswer(IDOK);
  EXPECT_EQ(0, view_->GoOnline());
  std::vector<pt::ModalRecord> boxes = pt::ModalRecords();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(u"No new transactions were available at this time", boxes[0].text);
  EXPECT_EQ(u"Online Summary", boxes[0].caption);
  EXPECT_EQ(3, view_->Pane().RowCount());
  EXPECT_EQ(view_->GetList(), GetFocus());
}

// With nothing new there is no summary: the bank's warning goes with the news.
TEST_F(RegisterGoOnline, ABanksWarningWithNothingNewIsShownWithTheNews) {
  // The changed body serves both runs. In the first the warning must not open a box, as new
  // transactions came; in the second it is added to the news on a line of its own.
  ofx.SetBody(Kind::kStatement, Edited("statement.ofx", "<TRNUID>3<STATUS><CODE>0<SEVERITY>INFO",
                                       "<TRNUID>3<STATUS><CODE>2000<SEVERITY>WARN<MESSAGE>Only 90 days are sent"));
  EXPECT_EQ(1, view_->GoOnline());
  EXPECT_TRUE(pt::ModalRecords().empty());
  pt::ScriptModalAnswer(IDOK);
  EXPECT_EQ(0, view_->GoOnline());
  std::vector<pt::ModalRecord> boxes = pt::ModalRecords();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(u"No new transactions were available at this time\nThe bank says : Only 90 days are sent", boxes[0].text);
  EXPECT_EQ(u"Online Summary", boxes[0].caption);
  EXPECT_EQ(3, view_->Pane().RowCount());
}

TEST_F(RegisterGoOnline, ARefusedPasswordIsShownOverTheRegister) {
  // 15500 is the OFX status for a failed sign-on. The box must show the program's own sentence,
  // not the server's message text.
  ofx.SetBody(Kind::kStatement,
              Refused(finlet::test::OfxTestServer::Exchange("statement.ofx"), "<SONRS>", 15500, "Wrong password"));
  pt::ScriptModalAnswer(IDOK);
  EXPECT_EQ(0, view_->GoOnline());
  std::vector<pt::ModalRecord> boxes = pt::ModalRecords();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(u"OFX Error", boxes[0].caption);
  EXPECT_EQ(u"The Customer ID or Password for this account is invalid.", boxes[0].text);
  EXPECT_EQ(0, view_->Pane().RowCount());
}

TEST_F(RegisterGoOnline, CancelInThePromptOrOnTheProgressWindowShowsNothing) {
  account_->SetSavedPassword("");
  pt::OnNextModal([](HWND) { pt::PressSoftKey(1); });  // the prompt's Cancel
  EXPECT_EQ(0, view_->GoOnline());

  // The progress window is cancelled while the prompt is still open, and then the prompt is
  // confirmed. The run thus has its password and must stop all the same.
  pt::OnNextModal([](HWND dialog) {
    SetFocus(pt::FindWindowById(dialog, kPasswordEditId));
    pt::TypeText(u"typed9");
    SendMessageW(CKVOnlineProgressDlg::GetInstance()->GetWindow(), WM_COMMAND, kProgressCancelCommand, 0);
    pt::PressSoftKey(0);
  });
  EXPECT_EQ(0, view_->GoOnline());
  // The prompts may have left records of their own, so the kind is checked instead of expecting an
  // empty list.
  for (const pt::ModalRecord& record : pt::ModalRecords()) EXPECT_NE(u"MessageBox", record.kind);
  EXPECT_EQ(0, view_->Pane().RowCount());
  EXPECT_EQ(nullptr, pt::FindWindowByClass(kOnlineProgressClassName));
}

// The statement's three transactions find room for two: the statement does
// not fit and nothing of it is stored.
TEST_F(RegisterGoOnline, AnAccountThatCannotHoldTheStatementSaysTheStatementDoesNotFit) {
  account_->GetRegister().Reserve(CKVItemList::kMaxFileItems);
  // Filled through the account until exactly two places are left, one fewer than the statement
  // needs.
  while (account_->GetRegister().GetNodeCount() < CKVItemList::kMaxFileItems - 2)
    ASSERT_EQ(0, account_->InsertTransaction(new CTransaction()));
  pt::ScriptModalAnswer(IDOK);
  EXPECT_EQ(0, view_->GoOnline());
  std::vector<pt::ModalRecord> boxes = pt::ModalRecords();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(u"OFX Error", boxes[0].caption);
  EXPECT_EQ(u"The statement does not fit in the account: its file has no room for that many more transactions. "
            u"Nothing was stored.",
            boxes[0].text);
  // The count has not moved, so not even the two transactions that had room were kept.
  EXPECT_EQ(CKVItemList::kMaxFileItems - 2, account_->GetRegister().GetNodeCount());
  EXPECT_EQ(static_cast<int>(CKVItemList::kMaxFileItems) - 2, view_->Pane().RowCount());
}

// A compressed body that the request never asked for is no text to show.
TEST_F(RegisterGoOnline, AnAnswerThatIsNoTextIsNeverShown) {
  // The length is given because the body holds zero bytes, at which a plain C string would end.
  ofx.SetBody(Kind::kStatement, std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03<\xCB\x48\xCD\x01\x02>", 17));
  pt::ScriptModalAnswer(IDOK);
  EXPECT_EQ(0, view_->GoOnline());
  std::vector<pt::ModalRecord> boxes = pt::ModalRecords();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(u"OFX Error", boxes[0].caption);
  EXPECT_EQ(u"The Data could not be parsed.", boxes[0].text);
  // A body that cannot be parsed leaves the register without rows.
  EXPECT_EQ(0, view_->Pane().RowCount());
}

}  // namespace
