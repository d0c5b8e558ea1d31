/*
 * Checks the rows the register draws and the rule for where a tap lands. The fixture opens the
 * account list under a scoped device root, adds transactions to the checking account, and then has
 * Fill collect them into RegisterRows with a text format. The tests read cells, balances, icons
 * and amounts back by row index. Fill works from the account as it stands at that moment, so it
 * has to follow the additions. The tap test at the end needs no account and calls ClassifyRowTap
 * with plain rectangles.
 */
#include "screens/accounts/RegisterRows.h"

#include <gtest/gtest.h>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryList.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"

namespace {

// The zeroed SYSTEMTIME leaves the time at midnight, so two results differ by whole days.
PalmDateTime Day(int year, int month, int day) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  return SystemTimeToPalmDateTime(time);
}

// The member order matters: root is built before data and destroyed after it, and rows, which is
// handed a pointer to data, goes first of the three.
class RegisterRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterStringTable();
    ASSERT_EQ(data.Open("\\My Documents\\Data\\"), 0);
    checking = data.GetAccount(1);
    savings = data.GetAccount(3);
    ASSERT_NE(checking, nullptr);
    ASSERT_NE(savings, nullptr);
  }
  // Each one a day after the one before.
  CTransaction* Add(const ItemUid& type, std::int64_t amount, const char* payee,
                    const ItemUid& category = kNoItemUid) {
    // The account keeps this very object, so a test can go on changing it through the returned
    // pointer after the insertion.
    auto* t = new CTransaction();
    // The first call gives 12/5, the second 12/6. The day is not carried into the next month, so a
    // test can add at most 27.
    t->SetDate(Day(2009, 12, 5 + added++));
    t->SetTypeId(type);
    t->SetAmount(amount);
    t->SetPayee(payee);
    t->SetCategoryId(category);
    checking->InsertTransaction(t);
    return t;
  }
  // The name must exist in the loaded categories, because the lookup result is used directly.
  ItemUid Category(const char* name) {
    CKVCategoryList* list = nullptr;
    data.GetCategoryList(&list);
    return list->FindByName(name)->GetUid();
  }
  void Fill(RegisterTextFormat format = {}) {
    rows.Reset(&data, std::move(format), CollectRegisterRows(*checking, 0, true));
  }

  platform::test::ScopedDeviceRoot root;
  CKVAccountList data;
  CKVAccount* checking = nullptr;
  CKVAccount* savings = nullptr;
  RegisterRows rows;
  int added = 0;
};

TEST_F(RegisterRowsTest, CellTextsOfEachKindOfRow) {
  // Amounts are positive cents and the type gives the sign: 1250 on a check reads as -12.50.
  CTransaction* check = Add(kCheckTypeUid, 1250, "Grocer", Category("Groceries"));
  // A check with a number shows it in the type cell in place of the type's name.
  check->SetCheckNumber(1042);
  Add(kDepositTypeUid, 100000, "Employer", kSplitItemUid);
  // An account's id as the category makes this a transfer, and the category cell then shows that
  // account's name.
  Add(kWithdrawalTypeUid, 5000, "To savings", savings->GetId());
  Fill({true, true, u"$"});
  ASSERT_EQ(rows.Count(), 3);
  struct Case {
    int row, slot;
    std::u16string text;
  };
  const Case cases[] = {
      {0, kDateSlot, u"12/5/09"},      {0, kTypeSlot, u"1042"},
      {0, kPayeeSlot, u"Grocer"},      {0, kCategorySlot, u"Groceries"},
      {0, kAmountSlot, u"$ -12.50 "},    {1, kTypeSlot, u"Deposit"},
      {1, kCategorySlot, u"-SPLIT-"},  {2, kTypeSlot, u"Withdrawal"},
      {2, kCategorySlot, u"Savings"},  {2, kMemoSlot, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(rows.Text(c.row, c.slot), c.text) << c.row << "/" << c.slot;
  // The status cell has no text, and row 3, one past the last, gives an empty text instead of
  // failing.
  EXPECT_EQ(rows.Text(0, kStatusSlot), u"");
  EXPECT_EQ(rows.Text(3, kPayeeSlot), u"");

  // With both flags off the year and the cents go: -12.50 becomes -12, not -13, and the trailing
  // space stays.
  Fill({false, false, u""});
  EXPECT_EQ(rows.Text(0, kDateSlot), u"12/5");
  EXPECT_EQ(rows.Text(0, kAmountSlot), u"-12 ");
  EXPECT_EQ(rows.Text(1, kDateSlot), u"12/6");
}

TEST_F(RegisterRowsTest, RunningBalancesFollowTheRegisterOrder) {
  const std::int64_t opening = checking->GetOpeningBalance();
  Add(kDepositTypeUid, 1000, "A");
  Add(kWithdrawalTypeUid, 300, "B")->SetStatus(CTransaction::kVoid);
  Add(kWithdrawalTypeUid, 200, "C");
  // The void is set after the insertion, so the balances are worked out again before the rows are
  // read. The voided 300 counts as nothing: +1000, +1000, then +800.
  checking->RecalcBalances();
  Fill();
  ASSERT_EQ(rows.Count(), 3);
  EXPECT_EQ(rows.RunningBalance(0), opening + 1000);
  EXPECT_EQ(rows.RunningBalance(1), opening + 1000);
  EXPECT_EQ(rows.RunningBalance(2), opening + 800);
  EXPECT_EQ(rows.Amount(2), -200);
}

TEST_F(RegisterRowsTest, StatusIconsAndFilterUpkeep) {
  CTransaction* t = Add(kDepositTypeUid, 100, "A");
  struct Case {
    std::uint8_t status, origin;
    const char* fitId;
    int icon;
    bool locked, leavesCleared, leavesUncleared;
  };
  // A waiting origin decides the icon whatever the status, but not the filters. In each case just
  // one of filters 3 and 4 is left: uncleared and void leave 3, cleared and reconciled leave 4.
  const Case cases[] = {
      {CTransaction::kUncleared, CTransaction::kEntered, "", kUnclearedIcon, false, true, false},
      {CTransaction::kCleared, CTransaction::kEntered, "", kClearedIcon, false, false, true},
      {CTransaction::kReconciled, CTransaction::kEntered, "", kReconciledIcon, true, false, true},
      {CTransaction::kVoid, CTransaction::kEntered, "", kVoidIcon, true, true, false},
      {CTransaction::kUncleared, CTransaction::kWaiting, "F1", kDownloadedIcon, false, true, false},
      {CTransaction::kCleared, CTransaction::kWaiting, "", kDownloadedIcon, false, false, true},
  };
  for (const Case& c : cases) {
    t->SetStatus(c.status);
    t->SetOrigin(c.origin);
    t->SetFitId(c.fitId);
    Fill();
    EXPECT_EQ(rows.StatusIcon(0), c.icon) << c.icon;
    EXPECT_EQ(rows.IsStatusLocked(0), c.locked) << c.icon;
    EXPECT_EQ(rows.HasLeftFilter(0, 3), c.leavesCleared) << c.icon;
    EXPECT_EQ(rows.HasLeftFilter(0, 4), c.leavesUncleared) << c.icon;
    EXPECT_FALSE(rows.HasLeftFilter(0, 0));
  }
  // These two rest on the last case of the table: waiting without a FITID is an import, with one a
  // download.
  EXPECT_TRUE(rows.IsImported(0));
  EXPECT_FALSE(rows.IsDownloaded(0));
}

TEST_F(RegisterRowsTest, TextsAreRemadeAfterAChangeAndRemovalShiftsThem) {
  CTransaction* a = Add(kDepositTypeUid, 100, "A");
  Add(kDepositTypeUid, 200, "B");
  Fill();
  EXPECT_EQ(rows.Text(0, kPayeeSlot), u"A");
  a->SetPayee("Changed");
  // The text made by the first read is kept, so the new payee stays unseen until the row is
  // invalidated.
  EXPECT_EQ(rows.Text(0, kPayeeSlot), u"A");
  rows.Invalidate(0);
  EXPECT_EQ(rows.Text(0, kPayeeSlot), u"Changed");
  rows.Remove(0);
  EXPECT_EQ(rows.Count(), 1);
  // The kept texts must move up with their rows, or row 0 would still say "Changed".
  EXPECT_EQ(rows.Text(0, kPayeeSlot), u"B");
}

TEST_F(RegisterRowsTest, WidestAmountsOfEachSign) {
  Add(kDepositTypeUid, 100, "A");
  Add(kWithdrawalTypeUid, 99999, "B");
  Add(kDepositTypeUid, 123456, "C");
  Add(kWithdrawalTypeUid, 5, "D");
  Fill();
  // Holds row indexes, not amounts: first the largest positive (row 2), then the most negative
  // (row 1).
  std::vector<int> widest = rows.AmountRowsToMeasure().widest;
  ASSERT_EQ(widest.size(), 2u);
  EXPECT_EQ(rows.Amount(widest[0]), 123456);
  EXPECT_EQ(rows.Amount(widest[1]), -99999);
  rows.Clear();
  EXPECT_TRUE(rows.AmountRowsToMeasure().widest.empty());
}

// One huge amount among ordinary ones: the longest of the others.
TEST_F(RegisterRowsTest, TheOrdinaryAmountLeavesTheHugeOneOut) {
  Add(kDepositTypeUid, 1250, "A");
  Add(kWithdrawalTypeUid, 1300, "B");
  Add(kDepositTypeUid, 9'999'999'999'999, "C");
  Add(kDepositTypeUid, 500, "D");
  Add(kWithdrawalTypeUid, 20, "E");
  Fill();
  // Among the others -13.00 is longest, because its minus sign makes it one character longer than
  // 12.50. Without rows the index is -1, hence the check before it is used.
  const int ordinary = rows.AmountRowsToMeasure().ordinary;
  ASSERT_LE(0, ordinary);
  EXPECT_EQ(-1300, rows.Amount(ordinary));
  rows.Clear();
  EXPECT_EQ(-1, rows.AmountRowsToMeasure().ordinary);
}

TEST(RowTap, WhereATapLands) {
  // Right and bottom lie outside the row, as usual for a RECT: x 199 hits and 200 misses, y 57
  // hits and 58 is below. The status cell is 18 wide, so x 17 is in it and 18 is text. The point
  // (-1, -1) is a case of its own: it counts as the status cell although it lies outside both
  // edges.
  const RECT bounds{0, 40, 200, 58};
  struct Case {
    POINT point;
    RowTapTarget target;
  };
  const Case cases[] = {
      {{5, 45}, RowTapTarget::kStatusCell},  {{17, 57}, RowTapTarget::kStatusCell},
      {{18, 45}, RowTapTarget::kRowText},    {{199, 45}, RowTapTarget::kRowText},
      {{200, 45}, RowTapTarget::kNothing},   {{-3, 45}, RowTapTarget::kNothing},
      {{5, 39}, RowTapTarget::kAboveBelow},  {{100, 58}, RowTapTarget::kAboveBelow},
      {{-1, -1}, RowTapTarget::kStatusCell},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyRowTap(bounds, 18, c.point), c.target) << c.point.x << "," << c.point.y;
}

}  // namespace
