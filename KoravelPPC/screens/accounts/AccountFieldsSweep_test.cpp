// What a person types into the amount and digit fields of the account
// views is what they store, however the field is reached and typed, at the
// four screen sizes.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "model/CTransaction.h"
#include "screens/accounts/CAccountsInfoView.h"
#include "screens/accounts/CAdjustEndingBalanceView.h"
#include "screens/accounts/CEditTransactionsView.h"
#include "screens/accounts/CReconcileSetupView.h"
#include "screens/accounts/CSplitTransactionEditView.h"
#include "screens/accounts/CSplitTransactionView.h"
#include "screens/accounts/CTransferFundsView.h"
#include "testing/EditedItemTestSetup.h"
#include "testing/KVTypedFieldSweep.h"

namespace {

using namespace kv_test;

// Drives the account views through a test host, once per screen size, and checks that a text typed
// into a field ends up in the model. Each Run is given an opener that walks to a view and returns
// the field's window, the text to type, a reader that sends the view's closing command and returns
// the stored value as a string, and the string expected. Openers go back to the summary and set up
// their own start, so one pass does not lean on the last. Amounts are stored in hundredths. The
// split line editor has its own fixture because it starts from an edited transaction.
class AccountFieldsSweepTest : public ::testing::TestWithParam<const char*> {
 protected:
  AccountFieldsSweepTest() : host_(GetParam()) {}
  void SetUp() override {
    // None of the views whose fields are typed into is in this list; it names only views around
    // them.
    host_.StartOnData({kAccountsSummaryView, kRegisterView, kReconcileView, kChooseIconView, kOnlineSetupView});
  }
  void TearDown() override { host_.KeepPictureOnFailure(std::string("AccountFieldsSweep-") + GetParam()); }

  static CKVAccount* Checking() { return KVViewTestHost::Account("Checking"); }
  static CKVAccount* FirstAccount() { return KVViewTestHost::Data().GetAccount(0); }
  // Checking with nothing in it: its balances, and any reconciliation, zero.
  static void EmptyChecking() {
    // Sets the balances and statement fields only and removes no transaction, so the transaction
    // test compares with a set taken beforehand instead of counting on an empty account.
    CKVAccount* checking = Checking();
    checking->SetOpeningBalance(0);
    checking->SetStatementDate(0);
    checking->SetStatementBeginBalance(0);
    checking->SetStatementEndBalance(0);
    // Comes after the setters, so that the balances are worked out from the new opening balance.
    checking->RecalcBalances();
    // The navigation events sent afterwards carry no account; the current index is what makes them
    // act on Checking.
    CKVModel::GetInstance().SetCurrentAccountIndex(KVViewTestHost::IndexOf("Checking"));
  }
  // Leaves one view at a time, and the loop has no other exit, so repeated Back must be able to
  // reach the summary from wherever a pass ended.
  void Home() {
    while (host_.CurrentView() != kAccountsSummaryView) host_.Back();
  }
  // Goes home before resetting the account, so that no view of the previous pass is still open on
  // it when its balances change.
  void OpenChecking() {
    Home();
    EmptyChecking();
    host_.Navigate(kOpenAccountEvent);
  }
  // Transactions are told apart by address, so a set is of use only while the account keeps those
  // objects alive. Both calls pass the same first argument, which keeps the row count and the rows
  // in step.
  static std::set<CTransaction*> Transactions(CKVAccount* account) {
    std::set<CTransaction*> all;
    for (int row = 0; row < account->GetTransactionCount(0); ++row) all.insert(account->GetTransaction(0, row));
    return all;
  }
  // The signed amount of the one transaction the account gained since `before`.
  static std::string Added(CKVAccount* account, const std::set<CTransaction*>& before) {
    // Stays empty when nothing was added and joins several amounts with " and ", so a wrong number
    // of new transactions fails the comparison and shows in its message. One new transaction of
    // -1200 gives "-1200"; a second of -500 would give both amounts, in address order.
    std::string added;
    for (CTransaction* t : Transactions(account))
      if (before.count(t) == 0) added += (added.empty() ? "" : " and ") + std::to_string(t->GetSignedAmount());
    return added;
  }

  KVViewTestHost host_;
  // Filled by an opener and read by the matching reader, so each opening has to be followed by its
  // own reading before the next one overwrites the set.
  std::set<CTransaction*> before_;
};

TEST_P(AccountFieldsSweepTest, TheTransactionEditorStoresTheTypedAmount) {
  KVTypedFieldSweep sweep(host_);
  sweep.Run({"a new transaction's amount",
             [&] {
               OpenChecking();
               // Taken before the editor opens, so that the transaction stored by Done is the only
               // one not in the set.
               before_ = Transactions(Checking());
               host_.Navigate(kRegisterNewCommand);
               return CEditTransactionsView::PeekInstance()->GetField(kTxnAmountField);
             },
             false, u"12",
             [&] {
               host_.Command(kTxnDoneCommand);
               // Typing 12 means 12.00, which is 1200 hundredths; the test picks no transaction
               // type, and the new transaction is expected to count as money going out, hence
               // -1200.
               return Added(Checking(), before_);
             },
             "-1200", u"0"});
}

TEST_P(AccountFieldsSweepTest, ReconcileSetupStoresBothTypedBalances) {
  KVTypedFieldSweep sweep(host_);
  // Shared by both sweeps below; OpenChecking zeroes the statement balances each time, so a value
  // left by an earlier pass cannot satisfy the check.
  auto open = [&](ReconcileSetupField field) {
    OpenChecking();
    host_.Navigate(kRegisterReconcileCommand);
    return CReconcileSetupView::PeekInstance()->GetField(field);
  };
  sweep.Run({"the beginning balance", [&] { return open(kBeginningBalanceField); }, true, u"300",
             [&] {
               host_.Command(kReconcileSetupContinueCommand);
               // Read from the account and not from the view, so the check covers the whole way
               // from the field to the model: 300 becomes 30000.
               return std::to_string(Checking()->GetStatementBeginBalance());
             },
             "30000", u"0"});
  // The minus sign is typed as part of the text and has to survive: -4.05 becomes -405.
  sweep.Run({"the ending balance", [&] { return open(kEndingBalanceField); }, false, u"-4.05",
             [&] {
               host_.Command(kReconcileSetupContinueCommand);
               return std::to_string(Checking()->GetStatementEndBalance());
             },
             "-405", u"0"});
}

TEST_P(AccountFieldsSweepTest, AdjustEndingBalanceStoresTheTypedBalance) {
  KVTypedFieldSweep sweep(host_);
  sweep.Run({"the adjusted balance",
             [&] {
               OpenChecking();
               host_.Navigate(kRegisterAdjustBalanceCommand);
               return CAdjustEndingBalanceView::PeekInstance()->GetField(kAdjustAmountField);
             },
             false, u"7.5",
             [&] {
               host_.Command(kAdjustOkCommand);
               // The balance starts from a zero opening balance and must end at the typed figure.
               // The single decimal of 7.5 counts as tenths, so 750 is expected and not 705.
               return std::to_string(Checking()->GetCurrentBalance());
             },
             "750", u"0"});
}

// The transfer goes from the first account to the second.
TEST_P(AccountFieldsSweepTest, TransferFundsStoresTheTypedAmount) {
  KVTypedFieldSweep sweep(host_);
  sweep.Run({"the transferred amount",
             [&] {
               Home();
               // The accounts are not reset here; comparing with this set is enough, whatever they
               // already hold.
               before_ = Transactions(FirstAccount());
               host_.Navigate(kHomeTransferCommand);
               return CTransferFundsView::PeekInstance()->GetField(kTransferAmountField);
             },
             false, u"25.10",
             [&] {
               host_.Command(kTransferOkCommand);
               // Looks at the paying side only: 25.10 leaves the first account, so its one new
               // transaction is -2510.
               return Added(FirstAccount(), before_);
             },
             "-2510"});
}

TEST_P(AccountFieldsSweepTest, AccountInfoStoresTheTypedOpeningBalanceAndNumber) {
  KVTypedFieldSweep sweep(host_);
  // Counts the openings so that every new account gets a name of its own; the form has a message
  // for a name that already exists, and a repeated name would also make the lookup by name
  // ambiguous.
  int made = 0;
  auto open = [&](AccountInfoField field) {
    Home();
    host_.Navigate(kHomeNewCommand);
    CAccountsInfoView* form = CAccountsInfoView::PeekInstance();
    // The increment happens after use: the first opening names the account "Sweep a" and leaves
    // the counter at 1. The letters last for 26 openings.
    const std::u16string name = u"Sweep " + std::u16string(1, static_cast<char16_t>(u'a' + made++));
    // The name is set directly because it is not the field under test, but the form asks for a
    // valid one before it accepts the account.
    SetWindowTextW(form->GetField(kNameField), name.c_str());
    return form->GetField(field);
  };
  auto done = [&] {
    host_.Command(CAccountsInfoView::PeekInstance()->GetWindow(), kAccountInfoDoneCommand);
    // Subtracts 1 to get back to the letter of the latest opening: with the counter at 1 it looks
    // for "Sweep a". The result is null when no such account was made.
    return KVViewTestHost::Account("Sweep " + std::string(1, static_cast<char>('a' + made - 1)));
  };
  sweep.Run({"the opening balance", [&] { return open(kOpeningBalanceField); }, false, u"99.99",
             [&] {
               CKVAccount* account = done();
               // Turning null into a text makes a refused account fail the comparison instead of
               // crashing the test.
               return account ? std::to_string(account->GetOpeningBalance()) : "no account";
             },
             "9999"});
  sweep.Run({"the account number", [&] { return open(kAccountNumberField); }, false, u"4455",
             [&] {
               CKVAccount* account = done();
               // The number is compared as text, digit for digit, with no scaling to hundredths.
               return account ? std::string(account->GetAccountNumber()) : "no account";
             },
             "4455"});
}

class SplitLineSweepTest : public ::testing::TestWithParam<const char*> {
 protected:
  SplitLineSweepTest() : host_(GetParam()) {}
  void SetUp() override { host_.StartOnData(EditedItemTestSetup::StandIns()); }
  void TearDown() override { host_.KeepPictureOnFailure(std::string("SplitLineSweep-") + GetParam()); }

  KVViewTestHost host_;
  // Built from host_, so it has to stay declared after it: members are initialised in declaration
  // order.
  EditedItemTestSetup editor_{host_};
};

// A line of a new transaction's split, in its line editor.
TEST_P(SplitLineSweepTest, TheLineEditorStoresTheTypedAmount) {
  KVTypedFieldSweep sweep(host_);
  // Set by the opener and read by the reader through the reference captures; it points at the
  // transaction of the latest opening.
  CTransaction* edited = nullptr;
  sweep.Run({"a split line's amount",
             [&] {
               // Ends the edit of the previous pass before its views are left and a new
               // transaction is opened.
               EditedItemTestSetup::EndEdit();
               while (host_.CurrentView() != kAccountsSummaryView) host_.Back();
               // Ownership of the new transaction is handed over here; the test keeps only the
               // returned pointer for reading.
               edited = editor_.OpenOnTransaction(std::make_unique<CTransaction>(), "Checking");
               host_.Navigate(kTxnSplitEvent);
               // Selects the second row, since rows count from 0; the reader asks for the split
               // amount with the same index.
               KVViewTestHost::SelectRow(CSplitTransactionView::PeekInstance()->GetList(), 1);
               host_.Command(kSplitEditCommand);
               return CSplitTransactionEditView::PeekInstance()->GetField(CSplitTransactionEditView::kAmount);
             },
             false, u"1234567890.12",
             [&] {
               host_.Command(kAddEditDoneCommand);
               // 1234567890.12 is 123456789012 hundredths, far beyond 32 bits, so an amount
               // narrowed anywhere on the way would show up here.
               return std::to_string(edited->GetSplitAmount(1));
             },
             "123456789012", u"0"});
}

// Two screen shapes, upright and square, each at 96 and at 192 dots per inch with twice the
// pixels, so scaled layouts are covered too.
INSTANTIATE_TEST_SUITE_P(Screens, SplitLineSweepTest,
                         ::testing::Values("240x320@96", "480x640@192", "240x240@96", "480x480@192"));

// The parameter is also part of the failure picture's name, so each screen size keeps its own
// picture.
INSTANTIATE_TEST_SUITE_P(Screens, AccountFieldsSweepTest,
                         ::testing::Values("240x320@96", "480x640@192", "240x240@96", "480x480@192"));

}  // namespace
