// Go Online from the home view against the local FI-directory and OFX servers.
#include <gtest/gtest.h>

#include <string>

#include "screens/KVText.h"
#include "screens/accounts/CAccountsSummaryView.h"
#include "testing/KVViewTestHost.h"
#include "testing/OnlineRegisterTestSupport.h"

namespace {

using namespace kv_test;

class GoOnlineAllOnline : public OnlineTest {
 protected:
  void SetUp() override {
    host_.Start();
    UseWorkingServers();  // in the host's device root
    account_ = CKVModel::GetInstance().GetAccountList()->GetAccount(1);
    ASSERT_NE(nullptr, account_);
    SetUpOnlineAccount(fidb, *account_, kBankUid);
    pt::ClearModalRecords();
  }

  // The text of the run's summary box.
  std::u16string RunSummary() {
    pt::ClearModalRecords();
    pt::ScriptModalAnswer(IDOK);
    EXPECT_EQ(1, host_.View<CAccountsSummaryView>()->GoOnlineAll());
    const std::vector<pt::ModalRecord> boxes = pt::ModalRecords();
    EXPECT_EQ(1u, boxes.size());
    return boxes.empty() ? u"" : boxes.back().text;
  }

  KVViewTestHost host_;
  CKVAccount* account_ = nullptr;
};

// The run's summary names the account whose bank warned, with the warning;
// the next run without one shows none.
TEST_F(GoOnlineAllOnline, ABanksWarningIsShownWithItsAccountInTheRunsSummary) {
  ofx.SetBody(Kind::kStatement, Edited("statement.ofx", "<TRNUID>3<STATUS><CODE>0<SEVERITY>INFO",
                                       "<TRNUID>3<STATUS><CODE>2000<SEVERITY>WARN<MESSAGE>Only 90 days are sent"));
  const std::u16string warned = RunSummary();
  const std::u16string note = u"\n" + kv::Wide(account_->GetName()) + u": The bank says : Only 90 days are sent";
  ASSERT_GT(warned.size(), note.size()) << kv::Narrow(warned);
  EXPECT_EQ(note, warned.substr(warned.size() - note.size()));
  EXPECT_EQ(3, account_->GetTransactionCount(5));

  ofx.SetBody(Kind::kStatement, finlet::test::OfxTestServer::Exchange("statement.ofx"));
  EXPECT_EQ(std::u16string::npos, RunSummary().find(u"The bank says"));
}

// A bank list that fails (a directory whose answer cannot be verified)
// ends the account's turn with one message: its statement is not asked.
TEST_F(GoOnlineAllOnline, ABankListThatFailsEndsTheAccountsTurnWithOneMessage) {
  RunSummary();  // the bank is in the list
  const int transactions = account_->GetTransactionCount(5);
  fidb.SetRawBody("<KVFI><UPDTRS1><CHNO>9</UPDTRS1></KVFI>");
  const std::size_t statementsAsked = ofx.Http().Requests().size();
  pt::ClearModalRecords();
  // Room for a box too many, so that a second message fails the test
  // rather than waits; what is left unused goes.
  for (int i = 0; i < 3; ++i) pt::ScriptModalAnswer(IDOK);
  EXPECT_EQ(1, host_.View<CAccountsSummaryView>()->GoOnlineAll());
  while (pt::TakeScriptedModalAnswer()) {
  }
  const std::vector<pt::ModalRecord> boxes = pt::ModalRecords();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(u"OFX Error", boxes[0].caption);
  EXPECT_EQ(u"Online Summary", boxes[1].caption);
  EXPECT_EQ(statementsAsked, ofx.Http().Requests().size());
  EXPECT_EQ(transactions, account_->GetTransactionCount(5));
}

}  // namespace
