// After Go Online in the register against the local servers: the online
// summary's counts, the review of the three downloads with a match changed
// on the way, what the account file keeps, and the online password change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/CKVCategoryList.h"
#include "testing/KVViewTestHost.h"
#include "testing/OnlineRegisterTestSupport.h"
#include "screens/accounts/CStatementsReportView.h"
#include "screens/online/CChangeOnlinePasswordView.h"
#include "screens/online/CKVOnlineProgressDlg.h"
#include "screens/online/CMatchTransactionView.h"
#include "screens/online/COnlineSummaryView.h"
#include "screens/online/CReviewTransactionView.h"

namespace {

using namespace kv_test;

// Handed to the host as it starts. None of these three views is examined here; the tests go
// straight to the register.
const std::vector<ViewId> kStandIns = {kAccountsSummaryView, kChooseIconView, kOnlineSetupView};

// The same index picks the account in the list, in the model's current account and in the
// navigation that opens the register.
constexpr int kChecking = 1;

// Amounts are positive cents, and the type decides the sign. The result of adding is checked with
// EXPECT because a function that returns a value cannot use ASSERT.
CTransaction* Entered(CKVAccount& account, const char* day, const ItemUid& type, std::int64_t amount,
                      const char* payee, const ItemUid& category = kNoItemUid) {
  auto* t = new CTransaction();
  t->SetDate(CFinlet::OfxDateTimeToPalmDateTime(day));
  t->SetTypeId(type);
  t->SetAmount(amount);
  t->SetPayee(payee);
  t->SetCategoryId(category);
  EXPECT_EQ(0, account.AddTransaction(t));
  return t;
}

// Runs each test once per screen given at the end of the file. OnlineTest brings the servers and
// the bank's replies (ofx, fidb), while host_ runs the views on the screen named by the parameter.
// Ids of the entered transactions are kept instead of pointers, since a restart loads the account
// anew.
class ReviewAfterDownload : public OnlineTest, public ::testing::WithParamInterface<const char*> {
 protected:
  ReviewAfterDownload() : host_(GetParam()) {}

  // Checking, online, with three entered transactions; the statement's
  // 42.50 at the grocer stands for the first.
  void SetUp() override {
    // The host has to start first, because the servers are set up in its device root and the
    // account comes from its data.
    host_.StartOnData(kStandIns);
    UseWorkingServers();  // in the host's device root
    account_ = KVViewTestHost::Data().GetAccount(kChecking);
    SetUpOnlineAccount(fidb, *account_, kBankUid);
    CKVCategoryList* categories = nullptr;
    KVViewTestHost::Data().GetCategoryList(&categories);
    groceries_ = categories->FindByName("Groceries")->GetUid();
    // Entered a day before the bank's date of February 10, so the match has to bridge one day's
    // difference.
    grocer_ = Entered(*account_, "20240209", kWithdrawalTypeUid, 4250, "Supermarket", groceries_)->GetId();
    // Resembles none of the downloads. It stays an ordinary candidate in the match list and one of
    // the four transactions at the end.
    Entered(*account_, "20240105", kDepositTypeUid, 1000, "Gift");
    cafe_ = Entered(*account_, "20240301", kWithdrawalTypeUid, 700, "Cafe")->GetId();
    // 5 is the filter that counts downloads still waiting for review.
    account_->SetReviewPrompt(5, false);
    CKVModel::GetInstance().SetCurrentAccountIndex(kChecking);
    host_.Navigate(kOpenAccountEvent, kChecking);
    ASSERT_EQ(kRegisterView, host_.CurrentView());
    // Drops what was recorded during the setup, so a later check for no messages covers the test's
    // own steps alone.
    pt::ClearModalRecords();
  }

  // Writes a picture only when the environment variable names a folder. The screen's name ends the
  // file name, so the two runs do not overwrite each other.
  void Screenshot(const std::string& name) const {
    const char* folder = std::getenv("KORAVEL_TEST_SHOTS");
    if (folder != nullptr) pt::WriteScreenPng(std::string(folder) + "/" + name + "-" + GetParam() + ".png");
  }
  static std::u16string Text(HWND window) { return KVViewTestHost::Text(window); }
  static CReviewTransactionView* Review() { return CReviewTransactionView::PeekInstance(); }
  // The top of each control, in the view's client area.
  static int Top(HWND control) {
    // GetWindowRect answers in screen coordinates, so the corner is converted to the parent's
    // client area before it is compared with the layout.
    RECT box{};
    GetWindowRect(control, &box);
    POINT corner{box.left, box.top};
    ScreenToClient(GetParent(control), &corner);
    return corner.y;
  }
  static int Height(HWND control) {
    RECT box{};
    GetWindowRect(control, &box);
    return box.bottom - box.top;
  }

  KVViewTestHost host_;
  CKVAccount* account_ = nullptr;
  ItemUid groceries_{};
  ItemUid grocer_{};
  ItemUid cafe_{};
};

// Takes the three downloads through the three outcomes: T1 is accepted with its proposed match, T2
// gets a match chosen by hand, and T3, the payroll, is accepted as new. The checks after the
// restart read what was stored.
TEST_P(ReviewAfterDownload, SummaryReviewAcceptAndChangeMatchReachTheAccountFile) {
  host_.Command(kRegisterGoOnlineCommand);
  ASSERT_EQ(kOnlineSummaryView, host_.CurrentView());
  COnlineSummaryView* summary = COnlineSummaryView::PeekInstance();
  EXPECT_EQ(u"Transaction Download Completed :", Text(summary->GetLine(0)));
  EXPECT_EQ(u"Downloaded : 3", Text(summary->GetLine(1)));
  EXPECT_EQ(u"Match : 1", Text(summary->GetLine(2)));
  EXPECT_EQ(u"New : 2", Text(summary->GetLine(3)));
  // The fifth line exists only when the bank repeated a transaction.
  EXPECT_EQ(nullptr, summary->GetLine(4)) << "nothing came twice";
  const KVLayout layout = KVLayout::ForWindow(host_.Window());
  EXPECT_EQ(layout.S(25), Top(summary->GetLine(0)));
  // The step is scaled once and then multiplied, so any rounding in S repeats with each line.
  // Unscaled, the fourth line is at 25 + 3 * 25 = 100.
  EXPECT_EQ(layout.S(25) + 3 * layout.S(25), Top(summary->GetLine(3)));
  Screenshot("summary");

  host_.Command(kSummaryReviewCommand);
  ASSERT_EQ(kReviewDownloadedView, host_.CurrentView());
  EXPECT_EQ(u" 1 of 3 ", Text(Review()->GetPositionLabel()));
  EXPECT_EQ(u"Do you want to accept the Match Transaction?", Text(Review()->GetPrompt()));
  // The date and amount take their room first; the payee shows its start.
  EXPECT_NE(std::u16string::npos, Text(Review()->GetMatchField()).find(u"Sup"));
  EXPECT_NE(std::u16string::npos, Text(Review()->GetBankField()).find(u"-42.50"));
  // The question takes two lines 2 pixels apart; the fields follow it.
  const int promptHeight = Height(Review()->GetPrompt());
  // The gap of 2 is in real pixels and does not go through S. Unscaled the prompt is 15 * 2 + 2 =
  // 32 high, which puts the bank field at 30 + 32 + 5 + 15 + 5 = 87.
  EXPECT_EQ(layout.S(15) * 2 + 2, promptHeight);
  EXPECT_EQ(layout.S(30) + promptHeight + layout.S(5) + layout.S(15) + layout.S(5),
            Top(Review()->GetBankField()));
  Screenshot("review-match");

  host_.Command(kReviewAcceptCommand);
  // The accepted entry leaves the list and the next one moves into its place, so the position
  // stays 1 while the total drops.
  EXPECT_EQ(u" 1 of 2 ", Text(Review()->GetPositionLabel()));
  EXPECT_EQ(u"(No Match)", Text(Review()->GetMatchField()));
  EXPECT_EQ(u"Do you want to accept the new Transaction?", Text(Review()->GetPrompt()));
  // The alignment is a value within the type bits of a static control's style, so the other style
  // bits are masked off before comparing.
  EXPECT_EQ(SS_CENTER, static_cast<DWORD>(GetWindowLongW(Review()->GetMatchField(), GWL_STYLE)) & SS_TYPEMASK);
  Screenshot("review-new");

  // The check of 100.00 stands for the café instead.
  host_.Command(kReviewChangeMatchCommand);
  ASSERT_EQ(kMatchTransactionView, host_.CurrentView());
  CMatchTransactionView* match = CMatchTransactionView::PeekInstance();
  // The candidates are the three entered transactions. The café, dated last, is in row 2; column 2
  // holds the payee and column 3 the signed amount.
  ASSERT_EQ(3, match->GetCandidateCount()) << "the merged grocer stays open";
  EXPECT_EQ(u"Cafe", match->CellText(2, 2));
  EXPECT_EQ(u"-7.00", match->CellText(2, 3));
  EXPECT_NE(std::u16string::npos, Text(match->GetBankField()).find(u"1001"));
  // Selects row 2 by message, as a tap would. The mask names the bits to change and the state
  // gives their values, so both need the same flags.
  LVITEMW selected{};
  selected.stateMask = selected.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(match->GetList(), LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&selected));
  // Lets the pending messages run, so the view has settled on the new row before Match is sent.
  pt::PumpUntilIdle();
  EXPECT_EQ(2, match->GetSelectedRow());
  Screenshot("match");
  host_.Command(kMatchCommand);
  ASSERT_EQ(kReviewDownloadedView, host_.CurrentView());
  // Match only changes the proposal. The entry still waits, so the count is the same and Accept is
  // needed to merge it.
  EXPECT_EQ(u" 1 of 2 ", Text(Review()->GetPositionLabel()));
  EXPECT_NE(std::u16string::npos, Text(Review()->GetMatchField()).find(u"Cafe"));

  host_.Command(kReviewAcceptCommand);
  EXPECT_EQ(u" 1 of 1 ", Text(Review()->GetPositionLabel()));
  // Accepts the payroll, the last one waiting, and with nothing left to review the register comes
  // back.
  host_.Command(kReviewAcceptCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());

  // From here on the data come from the files, so account_ is no longer used and the account is
  // fetched again.
  host_.Restart();
  CKVAccount* checking = KVViewTestHost::Data().GetAccount(kChecking);
  EXPECT_EQ(0, checking->GetTransactionCount(5));
  EXPECT_EQ(4, checking->GetTransactionCount(0)) << "three entered and the payroll";
  const CTransaction* grocer = checking->FindTransaction(grocer_);
  ASSERT_NE(nullptr, grocer);
  // A merge keeps the entered transaction's id, payee and category and takes the bank's date,
  // FITID and cleared status. The amount is the same on both sides here; the café below shows
  // whose wins.
  EXPECT_EQ(4250, grocer->GetAmount());
  EXPECT_EQ(CFinlet::OfxDateTimeToPalmDateTime("20240210"), grocer->GetDate());
  EXPECT_EQ(CTransaction::kCleared, grocer->GetStatus());
  EXPECT_STREQ("T1", grocer->GetFitId());
  EXPECT_STREQ("Supermarket", grocer->GetName());
  EXPECT_EQ(groceries_, grocer->GetCategoryId());
  const CTransaction* cafe = checking->FindTransaction(cafe_);
  ASSERT_NE(nullptr, cafe);
  // Entered as 7.00, it now holds the 100.00 of the check, so the bank's amount replaces the
  // entered one.
  EXPECT_EQ(10000, cafe->GetAmount());
  EXPECT_STREQ("T2", cafe->GetFitId());
  // The two merged downloads live on as deleted records with their FITIDs. T3 was accepted as a
  // transaction of its own and has no such record.
  int tombstones = 0;
  // The FITIDs are made into strings so that their characters are compared, not their addresses.
  for (const CTransaction* t : checking->GetDeletedTransactions().All())
    if (std::string(t->GetFitId()) == "T1" || std::string(t->GetFitId()) == "T2") ++tombstones;
  EXPECT_EQ(2, tombstones);
  host_.KeepPictureOnFailure("review-after-download");
}

// The bank sent the payroll under the grocer's FITID: it is skipped, and
// the summary says so under the counts.
TEST_P(ReviewAfterDownload, ATransactionSentTwiceIsCountedOnTheSummary) {
  // With T3 renamed to T1 the statement holds T1 twice. Two downloads remain, the grocer's match
  // and the check, so New falls from 2 to 1.
  ofx.SetBody(Kind::kStatement, Edited("statement.ofx", "<FITID>T3", "<FITID>T1"));
  host_.Command(kRegisterGoOnlineCommand);
  ASSERT_EQ(kOnlineSummaryView, host_.CurrentView());
  COnlineSummaryView* summary = COnlineSummaryView::PeekInstance();
  EXPECT_EQ(u"Downloaded : 2", Text(summary->GetLine(1)));
  EXPECT_EQ(u"New : 1", Text(summary->GetLine(3)));
  EXPECT_EQ(u"Sent twice, skipped : 1", Text(summary->GetLine(4)));
  const KVLayout layout = KVLayout::ForWindow(host_.Window());
  EXPECT_EQ(layout.S(25) + 4 * layout.S(25), Top(summary->GetLine(4)));
  Screenshot("summary-sent-twice");
}

// A warning beside the statement is no failure: the statement is stored
// and the summary shows what the bank said, under the counts.
TEST_P(ReviewAfterDownload, ABanksWarningIsShownOnTheSummaryAndTheStatementStored) {
  // Changes the status of the statement's own reply, the one with TRNUID 3, and leaves the rest of
  // the exchange as it was.
  ofx.SetBody(Kind::kStatement, Edited("statement.ofx", "<TRNUID>3<STATUS><CODE>0<SEVERITY>INFO",
                                       "<TRNUID>3<STATUS><CODE>2000<SEVERITY>WARN<MESSAGE>Only 90 days are sent"));
  host_.Command(kRegisterGoOnlineCommand);
  EXPECT_TRUE(pt::ModalRecords().empty()) << "no error is shown";
  ASSERT_EQ(kOnlineSummaryView, host_.CurrentView());
  COnlineSummaryView* summary = COnlineSummaryView::PeekInstance();
  EXPECT_EQ(u"Downloaded : 3", Text(summary->GetLine(1)));
  EXPECT_EQ(nullptr, summary->GetLine(4));
  EXPECT_EQ(u"The bank says : Only 90 days are sent", Text(summary->GetLine(COnlineSummaryView::kNoteLine)));
  const KVLayout layout = KVLayout::ForWindow(host_.Window());
  // The note sits five steps below the first line although the "Sent twice" line is absent: that
  // line's room is kept, so the note does not move up.
  EXPECT_EQ(layout.S(25) + 5 * layout.S(25), Top(summary->GetLine(COnlineSummaryView::kNoteLine)));
  EXPECT_EQ(COnlineSummaryView::kNoteRows * layout.S(20), Height(summary->GetLine(COnlineSummaryView::kNoteLine)));
  EXPECT_EQ(3, account_->GetTransactionCount(5));
  Screenshot("summary-bank-note");

  // The next download without a warning shows none.
  host_.Command(kSummaryAcceptAllCommand);
  ofx.SetBody(Kind::kStatement, Edited("statement.ofx", "<FITID>T3", "<FITID>T4"));
  host_.Command(kRegisterGoOnlineCommand);
  ASSERT_EQ(kOnlineSummaryView, host_.CurrentView());
  EXPECT_EQ(nullptr, COnlineSummaryView::PeekInstance()->GetLine(COnlineSummaryView::kNoteLine));
}

// Goes from passwords refused on the device, through one refused by the bank, to an accepted one,
// and at each stage checks which password the account holds.
TEST_P(ReviewAfterDownload, ThePasswordChangeChecksTheRulesAndReplacesTheSavedPassword) {
  host_.Command(kRegisterChangePasswordCommand);
  ASSERT_EQ(kChangeOnlinePasswordView, host_.CurrentView());
  CChangeOnlinePasswordView* view = CChangeOnlinePasswordView::PeekInstance();
  EXPECT_EQ(view->GetOldEdit(), GetFocus());
  EXPECT_EQ(kOnlinePasswordMaxChars, static_cast<int>(SendMessageW(view->GetNewEdit(), EM_GETLIMITTEXT, 0, 0)));
  Screenshot("change-password");

  // The bank's profile: 4 to 12 letters or digits, nothing else.
  struct Typed {
    const char16_t* next;
    const char16_t* confirm;
    const char16_t* message;
  };
  // Each case breaks one rule and keeps the others: two valid passwords that differ, one of 3
  // characters entered twice, and one of 6 with a space entered twice.
  const Typed refused[] = {
      {u"abcd12", u"abcd13", u"Your new password doesn't match the confirm password."},
      {u"abc", u"abc", u"Your new password must be between 4 and 12 characters in length."},
      {u"abc 12", u"abc 12", u"Your new password cannot contain spaces."},
  };
  // Typed once for the whole test, because a refusal leaves the view and its fields in place.
  KVViewTestHost::SetText(view->GetOldEdit(), u"pa55word");
  for (const Typed& typed : refused) {
    pt::ClearModalRecords();
    KVViewTestHost::SetText(view->GetNewEdit(), typed.next);
    KVViewTestHost::SetText(view->GetConfirmEdit(), typed.confirm);
    // The answer has to be queued before the command: the message box is modal, and the command
    // does not return until it is answered.
    pt::ScriptModalAnswer(IDOK);
    host_.Command(kChangeOnlinePasswordDoneCommand);
    EXPECT_EQ(1, KVViewTestHost::Shown(typed.message)) << std::string(typed.message, typed.message + 6);
    EXPECT_EQ(kChangeOnlinePasswordView, host_.CurrentView());
    EXPECT_EQ(typed.next, Text(view->GetNewEdit()));
  }

  // Refused by the bank: the error, and the view stays for another try.
  ofx.SetBody(Kind::kPasswordChange, Refused(finlet::test::OfxTestServer::Exchange("passwordchange.ofx"),
                                             "<SONRS>", 15500, "Wrong password"));
  KVViewTestHost::SetText(view->GetNewEdit(), u"n3wpass");
  KVViewTestHost::SetText(view->GetConfirmEdit(), u"n3wpass");
  pt::ClearModalRecords();
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kChangeOnlinePasswordDoneCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(u"The Customer ID or Password for this account is invalid."));
  EXPECT_EQ(kChangeOnlinePasswordView, host_.CurrentView());
  EXPECT_STREQ("pa55word", account_->GetSavedPassword());

  // The good reply is put back and Done is sent again without retyping, which works because the
  // view kept all three fields.
  ofx.SetBody(Kind::kPasswordChange, finlet::test::OfxTestServer::Exchange("passwordchange.ofx"));
  pt::ClearModalRecords();
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kChangeOnlinePasswordDoneCommand);
  EXPECT_EQ(1, KVViewTestHost::Shown(u"Your password has been changed successfully"));
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  EXPECT_STREQ("n3wpass", account_->GetSavedPassword()) << "the next Go Online sends the new one";
  EXPECT_EQ(nullptr, pt::FindWindowByClass(kOnlineProgressClassName));
  {
    // Stored at once: a kill now keeps the password the bank expects.
    std::string path;
    KVViewTestHost::Data().MakeDataPath(path, (std::string(account_->GetName()) + ".kvd").c_str());
    // A second account object is loaded from the file, so the check reads what is on disk and not
    // the account in memory.
    CKVAccount stored(&KVViewTestHost::Data());
    ASSERT_EQ(0, stored.Load(path.c_str()));
    EXPECT_STREQ("n3wpass", stored.GetSavedPassword());
  }

  // Cancel changes nothing.
  host_.Command(kRegisterChangePasswordCommand);
  ASSERT_EQ(kChangeOnlinePasswordView, host_.CurrentView());
  host_.Command(kChangeOnlinePasswordCancelCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  EXPECT_STREQ("n3wpass", account_->GetSavedPassword());
}

// A sync that ended while the view was up: its reload will bring the
// account from disk, so the new password is not reported saved.
TEST_P(ReviewAfterDownload, APasswordChangedWhileAReloadIsPendingIsToldNotSaved) {
  std::string path;
  KVViewTestHost::Data().MakeDataPath(path, (std::string(account_->GetName()) + ".kvd").c_str());
  // Writes the old password to the file first, since the last check expects to find it there.
  ASSERT_EQ(0, CKVModel::GetInstance().SaveData());
  host_.Command(kRegisterChangePasswordCommand);
  ASSERT_EQ(kChangeOnlinePasswordView, host_.CurrentView());
  CChangeOnlinePasswordView* view = CChangeOnlinePasswordView::PeekInstance();
  KVViewTestHost::SetText(view->GetOldEdit(), u"pa55word");
  KVViewTestHost::SetText(view->GetNewEdit(), u"n3wpass");
  KVViewTestHost::SetText(view->GetConfirmEdit(), u"n3wpass");
  ofx.SetBody(Kind::kPasswordChange, finlet::test::OfxTestServer::Exchange("passwordchange.ofx"));
  // Set once the view is open, to put the pending reload in the middle of the change.
  CKVModel::GetInstance().SetReloadPending(1);
  pt::ClearModalRecords();
  // Two answers for two messages: the bank's success, then the note that the password was not
  // saved.
  pt::ScriptModalAnswer(IDOK);
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kChangeOnlinePasswordDoneCommand);
  // Reset before the assertions that can end the test early, because the model is a shared
  // instance and would carry the flag further.
  CKVModel::GetInstance().SetReloadPending(0);
  EXPECT_EQ(1, KVViewTestHost::Shown(u"Your password has been changed successfully"));
  EXPECT_EQ(1, KVViewTestHost::Shown(u"The new password could not be saved with the account: your data are being "
                                     u"reloaded after a synchronization. Enter the new password in the account's "
                                     u"online setup."));
  CKVAccount stored(&KVViewTestHost::Data());
  ASSERT_EQ(0, stored.Load(path.c_str()));
  EXPECT_STREQ("pa55word", stored.GetSavedPassword()) << "nothing is written while a reload is pending";
}

INSTANTIATE_TEST_SUITE_P(Screens, ReviewAfterDownload, ::testing::Values("240x320@96", "480x640@192"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Test names may hold only letters, digits and underscores, so the "@"
                           // in the screen name has to go. The first three characters give "240"
                           // and "480"; another screen starting with the same three would clash.
                           return std::string(info.param).substr(0, 3);
                         });

}  // namespace
