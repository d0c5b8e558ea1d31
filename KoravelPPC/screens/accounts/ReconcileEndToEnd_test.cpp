// Reconciling, transferring, purging and adjusting on the built program:
// reached from the register and the accounts summary as a user reaches
// them, at both screen sizes, and what the data files hold afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;

// Runs the built program on data files prepared beforehand, drives it with keys, menu choices and
// taps, and reads the files again once it has exited. SetUp writes the default data and then
// changes Checking through the same model classes the final checks use. Within a test the program
// lives in an inner block that ends with CloseAndExit, and the results are judged on a freshly
// opened account list. Menu entries are chosen by position, so a change to a menu's entries or
// separators has to be followed here.
constexpr int kCheckingRow = 1;  // the accounts summary lists the accounts by name
constexpr std::uint32_t kDay = 86400;

// The data files as the program left them.
void LoadData(CKVAccountList& data) {
  koravel::RegisterStringTable();
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
}

// Checking opens at 100.00 with an uncleared deposit of 50.00 ten days ago
// and a check of 30.00 dated ten days ahead.
void WriteAccount() {
  CKVAccountList data;
  ASSERT_NO_FATAL_FAILURE(LoadData(data));
  CKVAccount* checking = data.GetAccount(kCheckingRow);
  ASSERT_STREQ("Checking", checking->GetName());
  // Amounts count hundredths. 10000 + 5000 - 3000 makes 12000, the 120.00 that Reconcile Setup is
  // later expected to show.
  checking->SetOpeningBalance(10000);
  checking->RecalcBalances();
  // Twelve hours past the start of the day keeps the dates well away from midnight.
  const std::uint32_t today = GetToday(kDayBoundaryStart) + 12 * 3600;
  const struct {
    std::uint32_t date;
    ItemUid type;
    std::int64_t amount;
    const char* payee;
  } rows[] = {{today - 10 * kDay, kDepositTypeUid, 5000, "Refund"}, {today + 10 * kDay, kCheckTypeUid, 3000, "Landlord"}};
  for (const auto& row : rows) {
    auto* t = new CTransaction();
    t->SetDate(row.date);
    t->SetTypeId(row.type);
    t->SetAmount(row.amount);
    t->SetPayee(row.payee);
    if (row.type == kCheckTypeUid) t->SetCheckNumber(501);
    ASSERT_EQ(0, checking->AddTransaction(t));
  }
  // Until this save the changes exist only in memory, and the program would start on the default
  // data.
  ASSERT_EQ(0, data.SaveAll());
}

class ReconcileEndToEndTest : public ::testing::TestWithParam<TestScreen> {
 protected:
  void SetUp() override {
    // The default data comes first: WriteAccount opens those files and expects to find Checking in
    // them.
    ASSERT_NO_FATAL_FAILURE(WriteDefaultData());
    ASSERT_NO_FATAL_FAILURE(WriteAccount());
  }
  // The screen goes into the name so that runs at different sizes do not share a picture. EXPECT
  // lets the test go on when one cannot be taken.
  static void Screenshot(const Koravel& program, const std::string& name) {
    EXPECT_TRUE(program.Screenshot(name + "-" + GetParam().screen).has_value()) << name;
  }
  static void TapMenuEntry(const Koravel& program, int entry, int entries, const std::vector<int>& separators) {
    ASSERT_TRUE(program.ChooseMenuEntry(entry, entries, separators)) << program.Tree();
  }
  // The register's Options, Account and one of its commands.
  static void RegisterCommand(const Koravel& program, int entry, const std::string& view) {
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.WaitForWindow("PopupMenu "));
    ASSERT_TRUE(program.ChooseMenuItem(1, 5));
    // The tree must start with a menu and name another one after position 0, which means the
    // submenu is open too. Choosing an entry before that could land on the first menu.
    ASSERT_TRUE(WaitUntil([&] { return program.Tree().rfind("PopupMenu ", 0) == 0 &&
                                       program.Tree().find("PopupMenu ", 1) != std::string::npos; }));
    ASSERT_NO_FATAL_FAILURE(TapMenuEntry(program, entry, 15, {5, 11}));
    // The quote after the name is part of the match, so waiting for Reconcile is not satisfied by
    // Reconcile Setup.
    ASSERT_TRUE(program.WaitForWindow(view + " \"")) << program.Tree();
  }
  // Replaces the text of the focused edit.
  static void Retype(const Koravel& program, const std::string& text) {
    ASSERT_TRUE(program.Do("key end"));
    // Twelve backspaces from the end empty an edit of up to twelve characters. For 120.00 six do
    // the work and the rest find nothing to delete; a longer text would keep its beginning.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(program.Do("key backspace"));
    ASSERT_TRUE(program.Do("text \"" + text + "\""));
  }
  static std::vector<std::string> Rows(const Koravel& program) { return ListRows(program); }
  // Options, Close to the accounts summary, then its Exit, which saves.
  static void CloseAndExit(Koravel& program) {
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(4, 5));
    ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));
    ASSERT_TRUE(program.Do("softkey right"));
    // The exit code below settles whether the program closed, so the result of this choice is not
    // checked by itself.
    program.ChooseMenuItem(4, 5);
    ASSERT_EQ(0, program.WaitForExit());
  }

  // As a member it is built before SetUp and destroyed after the test body, so preparing the
  // files, running the program and reading the results happen under one root.
  platform::test::ScopedDeviceRoot root_;
};

// Entries of the register's Account menu.
constexpr int kReconcileItem = 8;
constexpr int kAdjustItem = 9;
constexpr int kPurgeItem = 10;

TEST_P(ReconcileEndToEndTest, TheTickedDepositIsReconciledAndTheLaterCheckStaysOpen) {
  {
    Koravel program(GetParam().screen);
    ASSERT_TRUE(program.WaitUntilUp());
    ASSERT_NO_FATAL_FAILURE(OpenAccount(program, kCheckingRow));
    ASSERT_NO_FATAL_FAILURE(RegisterCommand(program, kReconcileItem, "Reconcile Setup"));
    // First time: the opening balance and the current balance.
    std::string tree = program.Tree();
    EXPECT_TRUE(FindWindow(tree, "EDIT \"100.00\"").has_value()) << tree;
    // 100.00 + 50.00 - 30.00: the check counts here although its date is ten days ahead.
    EXPECT_TRUE(FindWindow(tree, "EDIT \"120.00\"").has_value()) << tree;
    Screenshot(program, "reconcile-setup");
    ASSERT_TRUE(program.Do("key tab"));
    ASSERT_NO_FATAL_FAILURE(Retype(program, "150.00"));
    ASSERT_TRUE(program.Do("softkey left"));  // Continue
    ASSERT_TRUE(program.WaitForWindow("Reconcile \"")) << program.Tree();
    // The account holds two transactions but only the deposit is listed; the check dated ahead is
    // left out.
    ASSERT_EQ(1u, Rows(program).size()) << program.Tree();
    EXPECT_NE(std::string::npos, Rows(program).at(0).find("\"Refund\" \"50.00\"")) << Rows(program).at(0);
    // The opening 100.00 less the statement's 150.00 leaves -50.00. Ticking the 50.00 deposit
    // brings it to the 0 expected below.
    EXPECT_TRUE(FindWindow(program.Tree(), "STATIC \"-50.00\"").has_value());
    Screenshot(program, "reconcile-unticked");
    // A tap on the row's tick column.
    std::optional<Box> header = FindWindow(program.Tree(), "SysHeader32 ");
    ASSERT_TRUE(header.has_value());
    // Half a header's height below the header falls in the first row, and 5 from the left in its
    // first column. A header from 40 to 60 gives a tap at 70.
    ASSERT_TRUE(program.Tap(header->left + 5, header->bottom + (header->bottom - header->top) / 2));
    EXPECT_EQ(0u, Rows(program).at(0).find("row 0 \"Ticked\"")) << Rows(program).at(0);
    EXPECT_TRUE(FindWindow(program.Tree(), "STATIC \"0\"").has_value()) << program.Tree();
    Screenshot(program, "reconcile");
    ASSERT_TRUE(program.Do("softkey left"));  // Done
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\""));
    ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \""));
    ASSERT_NO_FATAL_FAILURE(CloseAndExit(program));
  }
  CKVAccountList data;
  ASSERT_NO_FATAL_FAILURE(LoadData(data));
  const CKVAccount* checking = data.GetAccount(kCheckingRow);
  for (const CTransaction* t : checking->GetRegister().Live()) {
    SCOPED_TRACE(t->GetName());
    EXPECT_EQ(std::string(t->GetName()) == "Refund" ? CTransaction::kReconciled : CTransaction::kUncleared,
              t->GetStatus());
  }
  EXPECT_EQ(15000, checking->GetLastStatementBalance());
  EXPECT_EQ(0u, checking->GetStatementDate());
}

TEST_P(ReconcileEndToEndTest, TransferFromTheSummaryAndTheRegistersOtherForms) {
  {
    Koravel program(GetParam().screen);
    ASSERT_TRUE(program.WaitUntilUp());
    // Menu, Accounts, Transfer.
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(1, 5));
    ASSERT_NO_FATAL_FAILURE(TapMenuEntry(program, 1, 7, {3}));
    ASSERT_TRUE(program.WaitForWindow("Transfer Funds \"")) << program.Tree();
    // From: American Express, the first, to Checking; To: Checking to Savings.
    ASSERT_TRUE(program.TapWindow("COMBOBOX \"\" id=2 ")) << program.Tree();
    ASSERT_TRUE(program.WaitForWindow("ComboLBox "));
    ASSERT_TRUE(program.Do("key down"));
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_TRUE(program.Do("key tab"));
    ASSERT_TRUE(program.Do("text \"25.00\""));
    ASSERT_TRUE(program.TapWindow("COMBOBOX \"\" id=4 "));
    ASSERT_TRUE(program.WaitForWindow("ComboLBox "));
    // Two steps from Checking at index 1 reach Savings at index 3, the account read back at the
    // end.
    ASSERT_TRUE(program.Do("key down"));
    ASSERT_TRUE(program.Do("key down"));
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_TRUE(program.TapWindow("BUTTON \"\" id=5 "));  // Cleared
    std::string tree = program.Tree();
    std::optional<std::string> cleared = ControlLine(tree, "BUTTON", 5);
    ASSERT_TRUE(cleared.has_value()) << tree;
    // The leading space keeps a longer word that merely ends in checked from matching.
    EXPECT_NE(std::string::npos, cleared->find(" checked")) << *cleared;
    Screenshot(program, "transfer");
    ASSERT_TRUE(program.Do("softkey left"));  // Ok
    ASSERT_TRUE(program.WaitForWindow("AccountsSummary \"")) << program.Tree();

    ASSERT_NO_FATAL_FAILURE(OpenAccount(program, kCheckingRow));
    // The refund, the landlord's check and the outgoing side of the transfer.
    EXPECT_EQ(3u, Rows(program).size()) << "the transfer joined the register";
    ASSERT_NO_FATAL_FAILURE(RegisterCommand(program, kAdjustItem, "Adjust Ending Balance"));
    // The earlier 120.00 less the 25.00 just transferred.
    EXPECT_TRUE(FindWindow(program.Tree(), "EDIT \"95.00\"").has_value()) << program.Tree();
    Screenshot(program, "adjust");
    // This form and the purge form are both left by Cancel, so the transfer is the one change the
    // files should show.
    ASSERT_TRUE(program.Do("softkey right"));  // Cancel
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \""));
    ASSERT_NO_FATAL_FAILURE(RegisterCommand(program, kPurgeItem, "Purge Transactions"));
    Screenshot(program, "purge");
    ASSERT_TRUE(program.Do("softkey right"));  // Cancel
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \""));
    ASSERT_NO_FATAL_FAILURE(CloseAndExit(program));
  }
  CKVAccountList data;
  ASSERT_NO_FATAL_FAILURE(LoadData(data));
  const CKVAccount* checking = data.GetAccount(kCheckingRow);
  const CKVAccount* savings = data.GetAccount(3);
  ASSERT_STREQ("Savings", savings->GetName());
  ASSERT_EQ(1, savings->GetTransactionCount(0));
  const CTransaction* in = savings->GetTransaction(0, 0);
  EXPECT_STREQ("Transfer", in->GetName());
  EXPECT_EQ(2500, in->GetSignedAmount());
  EXPECT_EQ(CTransaction::kCleared, in->GetStatus());
  // The link stored on one side finds the other: 25.00 is 2500 in Savings and -2500 in Checking,
  // and the single Cleared box marks both.
  const CTransaction* out = checking->FindTransaction(in->GetTransferLink());
  ASSERT_NE(nullptr, out);
  EXPECT_EQ(-2500, out->GetSignedAmount());
  EXPECT_EQ(CTransaction::kCleared, out->GetStatus());
}

INSTANTIATE_TEST_SUITE_P(Screens, ReconcileEndToEndTest, ::testing::ValuesIn(kTestScreens), TestScreenName());

}  // namespace
