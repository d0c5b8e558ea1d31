/*
 * Runs the home view's Go Online inside a test host and checks its return value, the message boxes
 * it raised and the window left with the focus. A test first sets the world up (accounts made
 * online, the directory's address, the network switch), then scripts the answers to the boxes it
 * expects, and only then starts the run, since a box needs its answer waiting. The run is started
 * by GoOnlineAll directly or by the command and button that lead to it. Afterwards the recorded
 * boxes are compared in the order they appeared.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/CKVRegistry.h"
#include "platform/inet.h"
#include "screens/accounts/CAccountsSummaryView.h"
#include "screens/online/CKVOnlineProgressDlg.h"
#include "screens/online/OnlineError.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

constexpr char16_t kNoOnlineAccounts[] = u"None of your accounts are setup for online access.";
constexpr char16_t kNothingNew[] = u"No new transactions were available at this time";

// The index is the account's place in the data set, counted from 0. A failed ASSERT here leaves
// only this helper, not the test that called it.
void MakeOnline(int index, const char* savedPassword) {
  CKVAccount* account = CKVModel::GetInstance().GetAccountList()->GetAccount(index);
  ASSERT_NE(nullptr, account);
  account->SetOnline(true);
  account->SetFiId(12);
  account->SetBankName("Test Bank");
  account->SetAccountNumber("000123");
  account->SetSavedPassword(savedPassword);
}

// Has to come before the run, which would otherwise use the address already in the settings.
void PointDirectoryAt(const std::u16string& url) {
  CKVRegistry settings;
  ASSERT_TRUE(settings.Create(HKEY_CURRENT_USER, settings::kRootKeyPath));
  ASSERT_TRUE(settings.SetString(settings::kFidbServer, url));
}

class GoOnlineAll : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Start();
    ASSERT_NE(nullptr, host_.View<CAccountsSummaryView>());
  }
  // The network switch is not part of the fixture object, so it is put back after each test, also
  // after one that stopped at a failed ASSERT.
  void TearDown() override { platform::test::SetNetworkAvailable(true); }

  std::vector<pt::ModalRecord> Boxes() const { return pt::ModalRecords(); }

  KVViewTestHost host_;
};

// A run that finds no online account still counts as complete: the result is 1 and the one box is
// the notice, not the summary.
TEST_F(GoOnlineAll, WithoutOnlineAccountsSaysSoAfterTheProgressWindowClosed) {
  pt::ScriptModalAnswer(IDOK);
  EXPECT_EQ(1, host_.View<CAccountsSummaryView>()->GoOnlineAll());
  auto boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(kNoOnlineAccounts, boxes[0].text);
  EXPECT_EQ(u"Koravel", boxes[0].caption);
  EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), boxes[0].icon);
  EXPECT_EQ(nullptr, pt::FindWindowByClass(kOnlineProgressClassName));
}

// The run stops at the first account, so one scripted answer is enough and the result is 0. The
// rows are checked because the view refills them before it looks at whether the run completed.
TEST_F(GoOnlineAll, NoNetworkShowsOneErrorAndEndsTheRunWithoutSummary) {
  MakeOnline(0, "secret");
  MakeOnline(3, "secret");
  platform::test::SetNetworkAvailable(false);
  pt::ScriptModalAnswer(IDOK);
  EXPECT_EQ(0, host_.View<CAccountsSummaryView>()->GoOnlineAll());
  auto boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());  // the second account is not tried
  EXPECT_EQ(u"OFX Error", boxes[0].caption);
  EXPECT_EQ(FormatOnlineError(20000, nullptr).substr(0, 20), boxes[0].text.substr(0, 20));
  EXPECT_EQ(5u, host_.View<CAccountsSummaryView>()->GetRows().size());  // the rows were built again
  EXPECT_EQ(nullptr, pt::FindWindowByClass(kOnlineProgressClassName));
}

// Three answers are scripted for two errors and one summary. Account 2 has an empty saved
// password, so it is the one that shows whether a password is asked for.
TEST_F(GoOnlineAll, OtherFailuresSkipTheAccountAndTheRunEndsWithItsSummary) {
  // A directory that cannot be reached: each account shows its error and,
  // its institution unknown, is skipped without asking for a password.
  PointDirectoryAt(u"https://127.0.0.1:1/");
  MakeOnline(1, "secret");
  MakeOnline(2, "");
  for (int i = 0; i < 3; ++i) pt::ScriptModalAnswer(IDOK);
  EXPECT_EQ(1, host_.View<CAccountsSummaryView>()->GoOnlineAll());
  auto boxes = Boxes();
  ASSERT_EQ(3u, boxes.size());
  EXPECT_EQ(u"OFX Error", boxes[0].caption);
  EXPECT_EQ(u"OFX Error", boxes[1].caption);
  EXPECT_EQ(u"MessageBox", boxes[1].kind);  // no password prompt for an unknown institution
  EXPECT_EQ(kNothingNew, boxes[2].text);
  EXPECT_EQ(u"Online Summary", boxes[2].caption);
}

// Both ways out are covered: the loop takes the completed run from the list and then from the
// combo, and the last part takes the run that breaks off without a network.
TEST_F(GoOnlineAll, TheWindowThatHadTheFocusGetsItBack) {
  for (HWND focused : {host_.View<CAccountsSummaryView>()->GetList(), host_.View<CAccountsSummaryView>()->GetCombo()}) {
    SetFocus(focused);
    pt::ScriptModalAnswer(IDOK);
    host_.Command(kHomeGoOnlineCommand);
    EXPECT_EQ(focused, GetFocus());
  }
  MakeOnline(1, "secret");
  platform::test::SetNetworkAvailable(false);
  SetFocus(host_.View<CAccountsSummaryView>()->GetList());
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kHomeGoOnlineCommand);
  EXPECT_EQ(host_.View<CAccountsSummaryView>()->GetList(), GetFocus());
}

// The tap and the menu command take different ways into the view but end in the same run, so each
// leaves one identical box.
TEST_F(GoOnlineAll, TheGlobeButtonAndTheMenuCommandRunIt) {
  pt::ScriptModalAnswer(IDOK);
  host_.TapButton(6);
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kHomeGoOnlineCommand);
  auto boxes = Boxes();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(kNoOnlineAccounts, boxes[0].text);
  EXPECT_EQ(kNoOnlineAccounts, boxes[1].text);
}

}  // namespace
