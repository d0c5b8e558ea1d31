/*
 * Checks reconciling, purging and finding on real accounts, with the clock and time zone fixed so
 * that dates come out the same on every run. Most tests fill the fixture's account through Insert,
 * make a change and compare the outcome with sums worked out by hand. CheckAccount and
 * CheckDataSet are called after changes to look over a whole account or data set. The transfer
 * test opens a data set instead, because it needs two accounts that refer to each other. The last
 * test compares the reconcile rows kept between ticks with rows built from scratch.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "DateUtils.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVRegisterChecks.h"
#include "testing/KVTransferTestData.h"

namespace {

const char* const kFolder = "\\My Documents\\Data\\";

// The time of day is the same for each date, so two calls for one date give equal values and a
// comparison with < works on whole days.
PalmDateTime Day(int year, int month, int day) {
  return FieldsToPalmDateTime(PalmDateTimeFields{0, 0, 12, static_cast<std::uint16_t>(day),
                                                 static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(year)});
}

class ReconcileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test::SetTimeZone("UTC");
    // SYSTEMTIME has the weekday between month and day, so this is Tuesday 15 December 2026,
    // 09:30.
    platform::test::SetFixedSystemTime(SYSTEMTIME{2026, 12, 2, 15, 9, 30, 0, 0});
  }
  void TearDown() override { platform::test::SetFixedSystemTime(std::nullopt); }
  // The account takes the transaction over, and the returned pointer is for looking at it later.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  CTransaction* Insert(std::int64_t amount, std::uint32_t date, std::uint8_t status = CTransaction::kUncleared,
                       const ItemUid& type = kDepositTypeUid, const char* payee = "Payee") {
    auto* t = new CTransaction();
    t->SetAmount(amount);
    t->SetDate(date);
    t->SetStatus(status);
    t->SetTypeId(type);
    t->SetPayee(payee);
    EXPECT_EQ(account.InsertTransaction(t), 0);
    return t;
  }

  // Members are destroyed in reverse order, so the account goes before the list it points to, and
  // the device root outlives both.
  platform::test::ScopedDeviceRoot root;
  CKVAccountList data;
  CKVAccount account{&data};
};

TEST_F(ReconcileTest, SetupProposalsAndTheNextStatementDate) {
  account.SetOpeningBalance(1000);
  account.RecalcBalances();
  // The deposit lifts the current balance to 1000 + 250 = 1250, which is then proposed as the
  // ending balance while the opening 1000 stays the beginning.
  Insert(250, Day(2026, 1, 10));
  std::int64_t beginning = 0, ending = 0;
  std::uint32_t date = 0;
  EXPECT_EQ(account.GetReconcileSetup(&beginning, &ending, &date), 0);
  EXPECT_EQ(beginning, 1000);
  EXPECT_EQ(ending, 1250);
  EXPECT_EQ(date, GetToday(kDayBoundaryNone));

  account.SetStatementBeginBalance(1000);
  account.SetStatementEndBalance(1250);
  account.SetStatementDate(Day(2026, 1, 31));
  EXPECT_EQ(account.GetReconcileSetup(&beginning, &ending, &date), 1) << "in progress";
  EXPECT_EQ(date, Day(2026, 1, 31));
  // Finishing works without any tick. The ending balance 1250 becomes the next beginning, and the
  // date moves on from 31 January to 28 February.
  ASSERT_EQ(account.FinishReconcile(), 0);
  EXPECT_EQ(account.GetReconcileSetup(&beginning, &ending, &date), 2);
  EXPECT_EQ(beginning, 1250);
  EXPECT_EQ(date, Day(2026, 2, 28));
  EXPECT_EQ(account.GetStatementDate(), 0u);

  const struct {
    PalmDateTime last;
    PalmDateTime next;
  } months[] = {{Day(2024, 1, 31), Day(2024, 2, 29)},
                {Day(2026, 12, 31), Day(2027, 1, 31)},
                {Day(2026, 3, 31), Day(2026, 4, 30)},
                {Day(2026, 5, 15), Day(2026, 6, 15)}};
  // Finishing makes each row's date the last reconciled one, from which the next is derived. The
  // rows cover a leap year, the turn of the year, a 30-day month and a day that needs no cut.
  for (const auto& row : months) {
    account.SetStatementDate(row.last);
    account.FinishReconcile();
    EXPECT_EQ(account.GetNextStatementDate(), row.next);
  }
}

TEST_F(ReconcileTest, TickedTransactionsBecomeReconciledAndTheDifferenceIsAdjusted) {
  account.SetStatementBeginBalance(0);
  account.SetStatementEndBalance(1000);
  account.SetStatementDate(Day(2026, 2, 1));
  CTransaction* ticked = Insert(600, Day(2026, 1, 5));
  CTransaction* cleared = Insert(50, Day(2026, 1, 6), CTransaction::kCleared, kWithdrawalTypeUid);
  CTransaction* open = Insert(70, Day(2026, 1, 7));
  Insert(5, Day(2026, 1, 8), CTransaction::kReconciled);
  Insert(9, Day(2026, 1, 9), CTransaction::kVoid);
  // Dated on the closing date itself, so it is not listed. The reconciled and the void one above
  // are early enough but left out for their status.
  Insert(11, Day(2026, 2, 1));
  EXPECT_EQ(account.GetReconcileItemCount(), 3) << "uncleared and cleared, before the closing date";
  EXPECT_EQ(account.GetReconcileItem(0), ticked);
  EXPECT_EQ(account.GetReconcileItem(2), open);
  EXPECT_EQ(account.GetReconcileItem(3), nullptr);
  EXPECT_EQ(account.GetReconcileItem(-1), nullptr);

  ticked->SetReconcileMark(true);
  cleared->SetReconcileMark(true);
  // Beginning 0 less ending 1000, plus the ticked deposit of 600, less the ticked withdrawal of
  // 50, gives -450. The open deposit of 70 has no tick and does not count.
  EXPECT_EQ(account.GetReconcileDifference(), 0 - 1000 + 600 - 50);
  ASSERT_EQ(account.FinishReconcile(), 0);
  CheckAccount(account, "finished");
  EXPECT_TRUE(ticked->IsReconciled());
  EXPECT_FALSE(ticked->GetReconcileMark());
  EXPECT_TRUE(cleared->IsReconciled());
  EXPECT_EQ(open->GetStatus(), CTransaction::kUncleared);
  // The statement's ending balance is taken over as it stands, although the difference was -450.
  EXPECT_EQ(account.GetLastStatementBalance(), 1000);

  ASSERT_EQ(account.AddReconcileAdjustment(350), 0);
  ASSERT_EQ(account.AddReconcileAdjustment(-350), 0);
  // A zero difference is accepted too and becomes a deposit of 0, which is why two deposits but
  // only one withdrawal are counted below.
  ASSERT_EQ(account.AddReconcileAdjustment(0), 0);
  CheckAccount(account, "adjusted");
  int withdrawals = 0, deposits = 0;
  for (const CTransaction* t : account.GetRegister().Live()) {
    if (std::string(t->GetName()) != "Reconcile Adjustment") continue;
    EXPECT_TRUE(t->IsReconciled());
    EXPECT_TRUE(ItemUid::IsZero(t->GetCategoryId()));
    if (t->GetTypeId() == kWithdrawalTypeUid) {
      ++withdrawals;
      EXPECT_EQ(t->GetAmount(), 350);
    } else {
      ++deposits;
      EXPECT_TRUE(t->GetAmount() == 350 || t->GetAmount() == 0);
    }
  }
  EXPECT_EQ(withdrawals, 1);
  EXPECT_EQ(deposits, 2);
}

TEST_F(ReconcileTest, TicksOfTransactionsNoLongerListedCountNowhereAndAreClearedAtTheEnd) {
  account.SetStatementBeginBalance(0);
  account.SetStatementEndBalance(600);
  account.SetStatementDate(Day(2026, 3, 1));
  CTransaction* listed = Insert(600, Day(2026, 2, 5));
  CTransaction* later = Insert(70, Day(2026, 2, 20));
  listed->SetReconcileMark(true);
  later->SetReconcileMark(true);
  // Both ticks count while the closing date is 1 March: 0 + 600 + 70 - 600 = 70.
  EXPECT_EQ(account.GetReconcileDifference(), 70);
  // The closing date moved before the later one: its tick no longer counts.
  account.SetStatementDate(Day(2026, 2, 10));
  EXPECT_EQ(account.GetReconcileDifference(), 0);
  EXPECT_EQ(account.GetReconcileRows().GetFooterBalance(), 0);
  ASSERT_EQ(account.FinishReconcile(), 0);
  CheckAccount(account, "finished");
  EXPECT_TRUE(listed->IsReconciled());
  EXPECT_EQ(later->GetStatus(), CTransaction::kUncleared);
  EXPECT_FALSE(later->GetReconcileMark()) << "no tick waits unseen for the next reconcile";
}

TEST_F(ReconcileTest, StatusChangesKeepTheStoredBalances) {
  account.SetSortKey(0);
  CTransaction* t = Insert(300, 1);
  Insert(200, 2, CTransaction::kCleared, kWithdrawalTypeUid);
  // The values are cleared, void, uncleared, reconciled and cleared again. Going through void and
  // back shows that an amount taken out of the balances returns in full; the end state is 300 -
  // 200 = 100 cleared.
  for (std::uint8_t status : {1, 3, 0, 2, 1}) {
    ASSERT_EQ(account.SetTransactionStatus(t, status), 0);
    CheckAccount(account, "status " + std::to_string(status));
  }
  EXPECT_EQ(account.GetClearedBalance(), 100);
  EXPECT_EQ(account.SetTransactionStatus(nullptr, 1), 1);
}

TEST_F(ReconcileTest, TheMatchCandidatesComeByDate) {
  // The account is given another sort key and descending order, so the order by date below can
  // only come from BuildReconcileList itself.
  account.SetSortKey(8);
  account.SetSortAscending(false);
  CTransaction* late = Insert(100, Day(2026, 3, 1));
  CTransaction* early = Insert(900, Day(2026, 1, 1), CTransaction::kCleared);
  Insert(50, Day(2026, 2, 1), CTransaction::kReconciled);
  Insert(60, Day(2026, 2, 2), CTransaction::kVoid);
  Insert(70, Day(2026, 2, 3))->SetOrigin(CTransaction::kWaiting);
  CKVTxnList list;
  // An entry from before must be removed first; if it stayed, the list would hold three entries
  // instead of two.
  list.Add(late);
  account.BuildReconcileList(list);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetTransactionAt(0), early);
  EXPECT_EQ(list.GetTransactionAt(1), late);
}

TEST_F(ReconcileTest, PurgeKeepsTheCurrentBalance) {
  struct Case {
    int kind;
    std::uint32_t date;
    int left;
    std::int64_t opening;
  };
  // Uncleared 1 on day 1, cleared 2 on day 2, reconciled 4 on day 3, void 8 on day 4.
  const Case cases[] = {
      {2, 0, 3, 4},
      {1, 0, 2, 2 + 4},
      {0, Day(2026, 1, 4), 1, 1 + 2 + 4},
      {0, Day(2026, 1, 5), 0, 1 + 2 + 4},
      {0, Day(2026, 1, 1), 4, 0},
  };
  // The third case purges days 1 to 3 and leaves the void one, with opening 7. The fourth takes
  // the void one as well and the opening is still 7, since its 8 never counted. The last date
  // equals day 1, so nothing lies before it and all four stay.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CKVAccount purged(&data);
    const std::uint8_t statuses[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
      auto* t = new CTransaction();
      // The amounts are powers of two, so each sum tells exactly which transactions went into the
      // opening balance: 6 can only be 2 + 4.
      t->SetAmount(1 << i);
      t->SetDate(Day(2026, 1, 1 + i));
      t->SetStatus(statuses[i]);
      t->SetTypeId(kDepositTypeUid);
      purged.InsertTransaction(t);
    }
    CTransaction* found = purged.GetTransaction(0, 3);
    // Empty text with filter 0 puts all four into the find results, so the purge has something to
    // take out of them.
    purged.Find(0, "");
    const std::int64_t current = purged.GetCurrentBalance();
    ASSERT_EQ(purged.Purge(c.kind, c.date), 0);
    CheckAccount(purged, "purged");
    EXPECT_EQ(purged.GetTransactionCount(0), c.left);
    EXPECT_EQ(purged.GetDeletedTransactions().GetCount(true), 4 - c.left);
    EXPECT_EQ(purged.GetOpeningBalance(), c.opening);
    EXPECT_EQ(purged.GetCurrentBalance(), current);
    EXPECT_EQ(purged.GetFindResults().GetCount(), c.left) << "purged ones leave the find results";
    // The pointer can still be read after the purge because purged transactions are kept as
    // tombstones. One that is marked deleted must no longer be found by its id.
    EXPECT_EQ(found->IsDeleted(), purged.FindTransaction(found->GetId()) == nullptr);
  }
}

TEST_F(ReconcileTest, PurgingOneSideOfATransferUnlinksTheOther) {
  koravel::RegisterStringTable();
  ASSERT_EQ(data.Open(kFolder), 0);
  CKVAccount* a = data.GetAccount(0);
  CKVAccount* b = data.GetAccount(1);
  CTransaction* whole = NewTransfer(100, b->GetId());
  whole->SetStatus(CTransaction::kReconciled);
  ASSERT_EQ(a->AddTransaction(whole), 0);
  CTransaction* split = NewSplitWithdrawal(300, {{b->GetId(), 100}, {b->GetId(), 200}});
  ASSERT_EQ(a->AddTransaction(split), 0);
  // One counterpart comes from the whole transfer and one from each of the two split lines.
  ASSERT_EQ(b->GetTransactionCount(0), 3);
  CheckDataSet(data, "made");

  ASSERT_EQ(a->Purge(2, 0), 0);
  CheckDataSet(data, "purged the reconciled transfer");
  // The purge removes only the transfer in the first account. Its counterpart stays in the second
  // with the link released, so the count is still 3.
  EXPECT_EQ(b->GetTransactionCount(0), 3);

  // The counterpart of line 1 is purged: only that line lets go of it.
  CTransaction* mirror = nullptr;
  for (CTransaction* t : b->GetRegister().Live())
    if (t->GetSplitIndex() == 1) mirror = t;
  ASSERT_NE(mirror, nullptr);
  const ItemUid kept = split->GetSplitTransferLink(0);
  mirror->SetStatus(CTransaction::kReconciled);
  // The status was set directly on the transaction, past the account, so the stored balances have
  // to be worked out again before the purge.
  b->RecalcBalances();
  ASSERT_EQ(b->Purge(2, 0), 0);
  CheckDataSet(data, "purged a line's counterpart");
  EXPECT_TRUE(ItemUid::IsZero(split->GetSplitTransferLink(1)));
  EXPECT_EQ(split->GetSplitTransferLink(0), kept);
  // The split now has one linked line and one without a link, and deleting it must cope with both.
  EXPECT_EQ(data.DeleteTransaction(a, split, false), 0);
  CheckDataSet(data, "split deleted");
}

TEST_F(ReconcileTest, FindLooksAtPayeeAmountMemoAndSplitLines) {
  Insert(1205, 1, CTransaction::kCleared, kDepositTypeUid, "Grocer");
  Insert(1250, 2, CTransaction::kUncleared, kDepositTypeUid, "Rental Car");
  CTransaction* split = Insert(4000, 3, CTransaction::kUncleared, kWithdrawalTypeUid, "Mall");
  CSplitArray lines;
  lines[0].amount = 3000;
  lines[0].memo = "Shoes";
  lines[1].amount = 1000;
  split->SetSplits(lines);
  split->SetCategoryId(kSplitItemUid);
  Insert(77, 4, CTransaction::kVoid, kDepositTypeUid, "Void")->SetMemo("Birthday present");

  const struct {
    std::uint32_t filter;
    const char* text;
    int found;
  } cases[] = {{0, "12.05", 1}, {0, "12.5", 1}, {0, "rent", 1}, {0, "SHOES", 1}, {0, "10.00", 1},
               {0, "", 4}, {3, "", 1}, {0, "birthday", 1}, {4, "12.", 1}, {0, "nothing", 0}};
  // Amounts are matched as text: "12.5" finds 12.50 but not 12.05, and "10.00" is found only in
  // the second split line, as the total is 40.00. "rent" matches inside "Rental Car", and "SHOES"
  // matches a split memo whatever the case.
  for (const auto& c : cases) {
    ASSERT_EQ(account.Find(c.filter, c.text), 0);
    EXPECT_EQ(account.GetFindResults().GetCount(), c.found) << c.text << " / " << c.filter;
  }
  account.Find(0, "12.5");
  EXPECT_STREQ(account.GetFindResults().GetTransactionAt(0)->GetName(), "Rental Car");
  EXPECT_STREQ(account.GetFindText(), "12.5");
  account.Find(0, std::string(40, 'x').c_str());
  // The account keeps at most 31 characters of the text, so 40 are cut.
  EXPECT_EQ(std::string(account.GetFindText()).size(), 31u);

  EXPECT_EQ(CKVAccount::FindAmountText(1200), "12.00");
  EXPECT_EQ(CKVAccount::FindAmountText(5), "0.05");
  EXPECT_EQ(CKVAccount::FindAmountText(-1205), "-12.05");

  account.Find(0, "");
  // Find had listed all four transactions. Deleting the first one through the account must also
  // take it out of the results, leaving three.
  ASSERT_EQ(account.DeleteTransaction(account.GetFindResults().GetTransactionAt(0), false), 0);
  EXPECT_EQ(account.GetFindResults().GetCount(), 3) << "a deleted transaction leaves the results";
  CheckAccount(account, "deleted a found one");
}

}  // namespace

namespace {

// What a build of the reconcile items from scratch gives.
void ExpectItemsAsBuilt(const CKVAccount& account, const std::string& where) {
  const CKVRegisterRows built = CKVRegisterRows::ReconcileItems(account);
  const CKVRegisterRows& kept = account.GetReconcileRows();
  ASSERT_EQ(kept.GetCount(), built.GetCount()) << where;
  EXPECT_EQ(kept.GetFooterBalance(), built.GetFooterBalance()) << where;
  EXPECT_EQ(account.GetReconcileDifference(), built.GetFooterBalance()) << where;
  // Goes one row past the end on purpose, so that both also have to agree on a row that does not
  // exist.
  for (int row = 0; row <= built.GetCount(); ++row) {
    EXPECT_EQ(kept.GetTransaction(row), built.GetTransaction(row)) << where << ", row " << row;
    EXPECT_EQ(kept.GetRunningBalance(row), built.GetRunningBalance(row)) << where << ", row " << row;
  }
}

// Ticks on the kept items, with the right item index, a wrong one, the same
// tick again, and sums that reach the ends of the 64-bit range.
TEST_F(ReconcileTest, TicksKeepTheItemsAndTheDifferenceAsABuildMakesThem) {
  // Two of these still fit in 64 bits, three do not. In the second register the ending of -huge
  // adds one more, so the difference is 2 * huge after the first tick, falls to huge, rises again
  // and would be 3 * huge once item 3 is unticked.
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max() / 2;
  const struct {
    const char* name;
    std::vector<std::int64_t> amounts;
    std::int64_t statementEnd;
  } registers[] = {
      {"small amounts", {600, -50, 125, 9000, -3, 77}, 1000},
      {"sums at the ends", {huge, huge, huge, -huge, 5, huge}, -huge},
  };
  for (const auto& shape : registers) {
    CKVAccount checked(&data);
    checked.SetStatementBeginBalance(0);
    checked.SetStatementEndBalance(shape.statementEnd);
    checked.SetStatementDate(Day(2026, 3, 1));
    for (std::size_t i = 0; i < shape.amounts.size(); ++i) {
      auto* t = new CTransaction();
      const std::int64_t amount = shape.amounts[i];
      t->SetAmount(amount < 0 ? -amount : amount);
      t->SetTypeId(amount < 0 ? kWithdrawalTypeUid : kDepositTypeUid);
      t->SetDate(Day(2026, 1, static_cast<int>(i) + 1));
      // Uncleared and cleared alternate, and both are reconcile items, so the count below equals
      // the number of amounts.
      t->SetStatus(i % 2 == 0 ? CTransaction::kUncleared : CTransaction::kCleared);
      ASSERT_EQ(checked.InsertTransaction(t), 0);
    }
    ASSERT_EQ(checked.GetReconcileItemCount(), static_cast<int>(shape.amounts.size()));
    const struct {
      int item;
      int given;
      bool ticked;
    } ticks[] = {{1, 1, true}, {3, 3, true}, {0, 0, true}, {3, 3, false}, {4, 2, true},
                 {5, 5, true}, {5, 5, true}, {2, 2, true}, {0, 0, false}, {1, 1, false}};
    // The entry {4, 2} names a row that holds another transaction, so the kept rows cannot be
    // updated in place and must still come out right at the next look. The second {5, 5} repeats a
    // tick, which must not count the amount twice.
    for (const auto& tick : ticks) {
      CTransaction* t = checked.GetReconcileItem(tick.item);
      checked.SetReconcileItemMark(*t, tick.ticked, tick.given);
      EXPECT_EQ(t->GetReconcileMark(), tick.ticked);
      ASSERT_NO_FATAL_FAILURE(ExpectItemsAsBuilt(checked, std::string(shape.name) + ", item " +
                                                              std::to_string(tick.item) + " given as " +
                                                              std::to_string(tick.given)));
    }
  }
}

}  // namespace
