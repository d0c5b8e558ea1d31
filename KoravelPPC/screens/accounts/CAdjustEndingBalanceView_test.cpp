/*
 * Tests the adjusting view on an account with known transactions, opened from the register as a
 * user would. SetUp prepares the data and goes to the register; Open goes on to the view, and
 * Adjust also chooses a kind, types an amount and presses Ok. The tests then compare the current
 * view and the account's opening, current and cleared balances, which are in hundredths. After a
 * refusal the view stays open, so it has to be cancelled before Adjust can be used again.
 */
#include "screens/accounts/CAdjustEndingBalanceView.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/Amounts.h"
#include "model/CTransaction.h"
#include "testing/KVViewTestHost.h"

namespace {

namespace pt = platform::headless;
using kv_test::KVViewTestHost;

// Checking opens at 1000.00 with a cleared deposit of 234.50 and an
// uncleared withdrawal of 100.00: balance 1134.50, cleared 1234.50.
class AdjustEndingBalanceViewTest : public ::testing::Test {
 protected:
  // The account is completed and made current before the register is opened, because the adjusting
  // view works on the model's current account. The register must be in front for its command to
  // open that view.
  void SetUp() override {
    host_.StartOnData({kAccountsSummaryView, kRegisterView});
    checking_ = KVViewTestHost::Account("Checking");
    checking_->SetOpeningBalance(100000);
    deposit_ = Add(kDepositTypeUid, 23450, CTransaction::kCleared);
    withdrawal_ = Add(kWithdrawalTypeUid, 10000, CTransaction::kUncleared);
    checking_->RecalcBalances();
    CKVModel::GetInstance().SetCurrentAccountIndex(KVViewTestHost::IndexOf("Checking"));
    host_.Navigate(kOpenAccountEvent);
  }
  // The amount is given without a sign; the type decides whether it adds or subtracts. The account
  // takes over the transaction, and the returned pointer only refers to it.
  CTransaction* Add(const ItemUid& type, std::int64_t amount, std::uint8_t status) {
    auto* t = new CTransaction();
    t->SetTypeId(type);
    t->SetAmount(amount);
    t->SetStatus(status);
    EXPECT_EQ(0, checking_->AddTransaction(t));
    return t;
  }
  CAdjustEndingBalanceView& Open() {
    host_.Navigate(kRegisterAdjustBalanceCommand);
    EXPECT_EQ(kAdjustEndingBalanceView, host_.CurrentView());
    return *CAdjustEndingBalanceView::PeekInstance();
  }
  static std::u16string Shown(const CAdjustEndingBalanceView& view) {
    return KVViewTestHost::Text(view.GetField(kAdjustAmountField));
  }
  // Kind chosen, amount typed, Ok.
  void Adjust(int kind, const char16_t* amount) {
    // The kind comes first, since choosing it loads that balance into the edit and would overwrite
    // a typed amount.
    CAdjustEndingBalanceView& view = Open();
    KVViewTestHost::Choose(view.GetField(kAdjustKindField), kind);
    KVViewTestHost::SetText(view.GetField(kAdjustAmountField), amount);
    host_.Command(kAdjustOkCommand);
  }

  KVViewTestHost host_;
  CKVAccount* checking_ = nullptr;
  CTransaction* deposit_ = nullptr;
  CTransaction* withdrawal_ = nullptr;
};

TEST_F(AdjustEndingBalanceViewTest, ShowsTheBalanceOfTheChosenKind) {
  CAdjustEndingBalanceView& view = Open();
  EXPECT_EQ(u"1134.50", Shown(view));
  EXPECT_EQ(view.GetField(kAdjustKindField), GetFocus());
  KVViewTestHost::Choose(view.GetField(kAdjustKindField), CAdjustEndingBalanceView::kCleared);
  EXPECT_EQ(u"1234.50", Shown(view));
  host_.Key(VK_TAB);
  EXPECT_EQ(view.GetField(kAdjustAmountField), GetFocus());
}

TEST_F(AdjustEndingBalanceViewTest, OkMovesTheOpeningAndTheOtherBalanceByTheDifference) {
  // The cases run on the same account, each starting from the result of the one before. In the
  // third the cleared balance is 1284.50, so typing 1200 moves everything by -84.50: opening
  // 1050.00 to 965.50 and current 1184.50 to 1100.00.
  const struct {
    int kind;
    const char16_t* typed;
    std::int64_t opening, current, cleared;
  } cases[] = {
      {CAdjustEndingBalanceView::kBalance, u"1134.50", 100000, 113450, 123450},  // unchanged
      {CAdjustEndingBalanceView::kBalance, u"1184.50", 105000, 118450, 128450},
      {CAdjustEndingBalanceView::kCleared, u"1200", 96550, 110000, 120000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opening);
    Adjust(c.kind, c.typed);
    EXPECT_EQ(kRegisterView, host_.CurrentView());
    EXPECT_EQ(c.opening, checking_->GetOpeningBalance());
    EXPECT_EQ(c.current, checking_->GetCurrentBalance());
    EXPECT_EQ(c.cleared, checking_->GetClearedBalance());
  }
}

// The register's status tap keeps the stored cleared balance, which the
// adjustment of the cleared balance starts from.
TEST_F(AdjustEndingBalanceViewTest, TheClearedBalanceAfterAStatusChangeIsTheOneAdjusted) {
  // Clearing the withdrawal lowers the cleared balance from 1234.50 to 1134.50. Typing 1000 then
  // moves the opening balance by -134.50, to 865.50.
  ASSERT_EQ(0, checking_->SetTransactionStatus(withdrawal_, CTransaction::kCleared));
  CAdjustEndingBalanceView& view = Open();
  KVViewTestHost::Choose(view.GetField(kAdjustKindField), CAdjustEndingBalanceView::kCleared);
  EXPECT_EQ(u"1134.50", Shown(view));
  KVViewTestHost::SetText(view.GetField(kAdjustAmountField), u"1000");
  host_.Command(kAdjustOkCommand);
  EXPECT_EQ(100000 - 13450, checking_->GetOpeningBalance());
  EXPECT_EQ(100000, checking_->GetClearedBalance());
  EXPECT_EQ(100000, checking_->GetCurrentBalance());
  EXPECT_EQ(checking_->GetBalanceByKind(1), checking_->GetClearedBalance());
}

TEST_F(AdjustEndingBalanceViewTest, AnAmountThatIsNoneStaysAndCancelChangesNothing) {
  // Neither an empty text nor a lone minus sign is a number. The records are cleared in each round
  // so that exactly one message is counted.
  for (const char16_t* typed : {u"", u"-"}) {
    pt::ClearModalRecords();
    pt::ScriptModalAnswer(IDOK);
    Adjust(CAdjustEndingBalanceView::kBalance, typed);
    EXPECT_EQ(kAdjustEndingBalanceView, host_.CurrentView());
    EXPECT_EQ(1, KVViewTestHost::Shown(u"Enter a valid amount."));
    host_.Command(kAdjustCancelCommand);
    EXPECT_EQ(kRegisterView, host_.CurrentView());
  }
  EXPECT_EQ(100000, checking_->GetOpeningBalance());
  EXPECT_EQ(113450, checking_->GetCurrentBalance());
}

// With the largest deposit and another large one the balance lies beyond
// the range; an ending balance whose opening balance no amount field could
// hold is refused, said so, and changes nothing; one that fits is taken
// exactly.
TEST_F(AdjustEndingBalanceViewTest, AnAdjustmentTheFileCannotHoldIsRefusedAndSaid) {
  // In hundredths. Together with kMaxAmount it exceeds the 64-bit range, while each of them fits
  // alone.
  constexpr std::int64_t kLarge = 3000000000000000000;
  checking_->SetOpeningBalance(0);
  checking_->RecalcBalances();
  Add(kDepositTypeUid, kMaxAmount, CTransaction::kCleared);
  Add(kDepositTypeUid, kLarge, CTransaction::kCleared);
  pt::ClearModalRecords();
  pt::ScriptModalAnswer(IDOK);
  // The opening balance would have to be -100 less the exact balance, far below the smallest
  // amount a field can hold.
  Adjust(CAdjustEndingBalanceView::kBalance, u"-1");
  EXPECT_EQ(kAdjustEndingBalanceView, host_.CurrentView());
  EXPECT_EQ(1, KVViewTestHost::Shown(u"Enter a valid amount."));
  EXPECT_EQ(0, checking_->GetOpeningBalance());
  // The exact sum does not fit, so the balance is held at the largest 64-bit value.
  EXPECT_EQ(std::numeric_limits<std::int64_t>::max(), checking_->GetCurrentBalance());
  host_.Command(kAdjustCancelCommand);
  // This is kMaxAmount written out. The exact balance is kMaxAmount + kLarge + 13450, so the
  // opening balance becomes -kLarge - 13450, which fits; computing from the capped balance would
  // give another number.
  Adjust(CAdjustEndingBalanceView::kBalance, u"72057594037927936.99");
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  EXPECT_EQ(-kLarge - 13450, checking_->GetOpeningBalance()) << "max less the exact balance";
  EXPECT_EQ(kMaxAmount, checking_->GetCurrentBalance());
  // The uncleared withdrawal of 100.00 is missing from the cleared balance, which therefore lies
  // 10000 above the current one.
  EXPECT_EQ(kMaxAmount + 10000, checking_->GetClearedBalance());
}

}  // namespace
