/*
 * Drives the setup step of a reconcile through the view host and checks what it proposes, stores
 * and refuses. Every test starts from the same account, already open in the register, with the
 * clock fixed so that the proposed closing date can be predicted. Open moves on to the setup view,
 * the tests act on it through field texts, keys and menu commands, and the outcome is read back
 * from the account, the focus and the recorded message boxes.
 */
#include "screens/accounts/CReconcileSetupView.h"

#include <gtest/gtest.h>

#include "model/DateUtils.h"
#include "platform/test_hooks.h"
#include "testing/KVViewTestHost.h"

namespace {

namespace pt = platform::headless;
using kv_test::KVViewTestHost;

PalmDateTime Day(int month, int day, int hour = 12) {
  return FieldsToPalmDateTime(PalmDateTimeFields{0, 0, static_cast<std::uint16_t>(hour),
                                                 static_cast<std::uint16_t>(day), static_cast<std::uint16_t>(month),
                                                 2026});
}

class ReconcileSetupViewTest : public ::testing::Test {
 protected:
  // The zone and the clock are fixed before the view opens, because its first proposal uses
  // today's date. The opening 100.00 and the deposit of 25.50 make the current balance 125.50 that
  // the proposals expect.
  void SetUp() override {
    platform::test::SetTimeZone("UTC");
    platform::test::SetFixedSystemTime(SYSTEMTIME{2026, 3, 5, 13, 9, 15, 0, 0});
    host_.StartOnData({kAccountsSummaryView, kRegisterView, kReconcileView});
    checking_ = KVViewTestHost::Account("Checking");
    checking_->SetOpeningBalance(10000);
    checking_->RecalcBalances();
    auto* deposit = new CTransaction();
    deposit->SetTypeId(kDepositTypeUid);
    deposit->SetAmount(2550);
    deposit->SetDate(Day(3, 2));
    checking_->AddTransaction(deposit);
    CKVModel::GetInstance().SetCurrentAccountIndex(KVViewTestHost::IndexOf("Checking"));
    host_.Navigate(kOpenAccountEvent);
  }
  void TearDown() override { platform::test::SetFixedSystemTime(std::nullopt); }

  // Needs the register on screen, where SetUp leaves the host and Cancel returns it, so one test
  // can open the view several times.
  CReconcileSetupView& Open() {
    host_.Navigate(kRegisterReconcileCommand);
    EXPECT_EQ(kReconcileSetupView, host_.CurrentView());
    return *CReconcileSetupView::PeekInstance();
  }
  static std::u16string Text(const CReconcileSetupView& view, ReconcileSetupField field) {
    return KVViewTestHost::Text(view.GetField(field));
  }
  static SYSTEMTIME Closing(const CReconcileSetupView& view) {
    SYSTEMTIME shown{};
    SendMessageW(view.GetField(kClosingDateField), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
    return shown;
  }

  KVViewTestHost host_;
  CKVAccount* checking_ = nullptr;
};

TEST_F(ReconcileSetupViewTest, ProposesFromTheAccount) {
  struct Proposal {
    const char16_t* beginning;
    const char16_t* ending;
    int month, day;
  };
  // The statement date is read after opening and again after Cancel, so the check holds for a zero
  // date and for one in progress alike.
  auto expect = [&](const Proposal& proposal) {
    CReconcileSetupView& view = Open();
    EXPECT_EQ(proposal.beginning, Text(view, kBeginningBalanceField));
    EXPECT_EQ(proposal.ending, Text(view, kEndingBalanceField));
    EXPECT_EQ(proposal.month, Closing(view).wMonth);
    EXPECT_EQ(proposal.day, Closing(view).wDay);
    EXPECT_EQ(view.GetField(kBeginningBalanceField), GetFocus());
    const std::uint32_t before = checking_->GetStatementDate();
    host_.Command(kReconcileSetupCancelCommand);
    EXPECT_EQ(kRegisterView, host_.CurrentView());
    EXPECT_EQ(before, checking_->GetStatementDate()) << "Cancel stores nothing";
  };
  {
    SCOPED_TRACE("the first time: the opening and current balances, today");
    expect({u"100.00", u"125.50", 3, 13});
  }
  // Finishing turns the ending 90.00 into the next beginning balance. The closing date moves on a
  // month from January 31 and stops at February 28, the last day of that month in 2026.
  checking_->SetStatementEndBalance(9000);
  checking_->SetStatementDate(Day(1, 31));
  checking_->FinishReconcile();
  {
    SCOPED_TRACE("after a statement closing January 31");
    expect({u"90.00", u"125.50", 2, 28});
  }
  // A stored statement date marks a statement in progress, so all three fields show what is stored
  // instead of a new proposal.
  checking_->SetStatementBeginBalance(1200);
  checking_->SetStatementEndBalance(-3400);
  checking_->SetStatementDate(Day(2, 20));
  {
    SCOPED_TRACE("in progress");
    expect({u"12.00", u"-34.00", 2, 20});
  }
}

TEST_F(ReconcileSetupViewTest, ContinueStoresTheStatementAndGoesOn) {
  CReconcileSetupView& view = Open();
  // Amounts are stored in cents: "100" becomes 10000 and "-4.05" becomes -405.
  KVViewTestHost::SetText(view.GetField(kBeginningBalanceField), u"100");
  KVViewTestHost::SetText(view.GetField(kEndingBalanceField), u"-4.05");
  host_.Command(kReconcileSetupContinueCommand);
  EXPECT_EQ(kReconcileView, host_.CurrentView());
  EXPECT_EQ(10000, checking_->GetStatementBeginBalance());
  EXPECT_EQ(-405, checking_->GetStatementEndBalance());
  EXPECT_EQ(GetToday(kDayBoundaryNone), checking_->GetStatementDate()) << "the picker's time of day too";
}

TEST_F(ReconcileSetupViewTest, RefusedAmountsSayWhyAndKeepTheView) {
  CReconcileSetupView& view = Open();
  // The beginning balance is checked first and stops Continue there, hence one message, the focus
  // back on that field and no statement date.
  KVViewTestHost::SetText(view.GetField(kBeginningBalanceField), u"");
  pt::ClearModalRecords();
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kReconcileSetupContinueCommand);
  EXPECT_EQ(kReconcileSetupView, host_.CurrentView());
  EXPECT_EQ(1u, pt::ModalRecords().size());
  EXPECT_EQ(view.GetField(kBeginningBalanceField), GetFocus());
  EXPECT_EQ(0u, checking_->GetStatementDate());

  // Now the beginning balance passes and the empty ending one raises two messages, so two answers
  // are scripted.
  KVViewTestHost::SetText(view.GetField(kBeginningBalanceField), u"80");
  KVViewTestHost::SetText(view.GetField(kEndingBalanceField), u"");
  pt::ClearModalRecords();
  pt::ScriptModalAnswer(IDOK);
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kReconcileSetupContinueCommand);
  EXPECT_EQ(kReconcileSetupView, host_.CurrentView());
  ASSERT_EQ(2u, pt::ModalRecords().size());
  EXPECT_EQ(u"Enter a valid amount.", pt::ModalRecords()[0].text);
  EXPECT_EQ(u"You must enter a valid amount for the ending balance.", pt::ModalRecords()[1].text);
  EXPECT_EQ(8000, checking_->GetStatementBeginBalance()) << "the beginning balance is stored already";
  EXPECT_EQ(0u, checking_->GetStatementDate());
}

TEST_F(ReconcileSetupViewTest, TabAndTheArrowsWalkTheThreeFields) {
  CReconcileSetupView& view = Open();
  // The focus starts on the beginning balance. Moving on from the ending balance wraps round to
  // the closing date, the first field.
  host_.Key(VK_TAB);
  EXPECT_EQ(view.GetField(kEndingBalanceField), GetFocus());
  host_.Key(VK_DOWN);
  EXPECT_EQ(view.GetField(kClosingDateField), GetFocus());
  host_.Key(VK_TAB, true);
  EXPECT_EQ(view.GetField(kEndingBalanceField), GetFocus());
}

}  // namespace
