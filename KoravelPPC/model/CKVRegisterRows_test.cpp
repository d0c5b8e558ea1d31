/*
 * Checks the register rows against a slow model that recomputes every answer from its definition.
 * Each random step makes the same change to the account and to ReferenceRegister, and Verify then
 * compares order, positions, balances and reconcile items. Three tests run this loop, with small
 * amounts, with amounts near the limit and with a register loaded from its file. A last test edits
 * a transaction directly while its rows are already built.
 */
#include "CKVRegisterRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "CKVAccount.h"
#include "Amounts.h"
#include "CKVAccountList.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVRegisterChecks.h"

namespace {

constexpr std::uint32_t kFilterCount = 7;
// Lies above the largest signed 32-bit number, so a date compared as signed would sort wrongly.
// The 20 days added to it still fit in 32 bits.
constexpr std::uint32_t kFirstDate = 3600000000u;

// The register as a plain vector kept in the order the register defines,
// with the rows, balances and reconcile items computed the way they are
// defined, row by row.
class ReferenceRegister {
 public:
  explicit ReferenceRegister(CKVAccount& account) : m_account(account) {}

  // Borrowed pointers: the account frees the transactions, so an entry must leave this list before
  // it is read again after a delete or purge.
  std::vector<CTransaction*> transactions;

  // Goes before the first transaction it sorts strictly ahead of, and so after those that compare
  // equal.
  void Insert(CTransaction* t) {
    auto at = std::find_if(transactions.begin(), transactions.end(), [&](const CTransaction* present) {
      return m_account.CompareTransactions(m_account.GetSortKey(), m_account.IsSortAscending(), t, present) < 0;
    });
    transactions.insert(at, t);
  }
  // The transaction must be in the list, since the end iterator cannot be erased.
  void Erase(const CTransaction* t) { transactions.erase(std::find(transactions.begin(), transactions.end(), t)); }
  void Sort() {
    // Stable, so transactions that compare equal keep their present order, as the account's Resort
    // must keep it too.
    std::stable_sort(transactions.begin(), transactions.end(), [&](const CTransaction* a, const CTransaction* b) {
      return m_account.CompareTransactions(m_account.GetSortKey(), m_account.IsSortAscending(), a, b) < 0;
    });
  }
  std::vector<CTransaction*> Rows(std::uint32_t filter) const {
    std::vector<CTransaction*> rows;
    for (CTransaction* t : transactions)
      if (t->MatchesFilter(filter)) rows.push_back(t);
    return rows;
  }
  std::int64_t RunningBalance(std::uint32_t filter, int row) const {
    if (row < 0) return 0;
    const std::vector<CTransaction*> rows = Rows(filter);
    const int count = static_cast<int>(rows.size());
    // The 128-bit sum cannot overflow here. The filters that start from the opening balance are
    // written out, so that the model does not depend on the account's own rule.
    __int128 balance = filter == 0 || filter == 1 || filter == 3 ? m_account.GetOpeningBalance() : 0;
    // With three rows and row 5, an ascending list sums rows 0 to 2, the whole list; a descending
    // one gets the empty range 3 to 2 and keeps only the starting balance.
    const int first = m_account.IsSortAscending() ? 0 : std::min(row, count);
    const int last = m_account.IsSortAscending() ? std::min(row, count - 1) : count - 1;
    for (int i = first; i <= last; ++i)
      if (!rows[i]->IsVoid()) balance += rows[i]->GetSignedAmount();
    return HeldAtTheEnds(balance);
  }
  // Adds up the rows for filter 0 as well, which checks the current balance that the account keeps
  // for itself.
  std::int64_t Footer(std::uint32_t filter) const {
    __int128 balance = filter == 0 || filter == 1 || filter == 3 ? m_account.GetOpeningBalance() : 0;
    for (const CTransaction* t : Rows(filter))
      if (!t->IsVoid()) balance += t->GetSignedAmount();
    return HeldAtTheEnds(balance);
  }
  std::int64_t ReconcileDifference() const {
    __int128 difference = static_cast<__int128>(m_account.GetStatementBeginBalance()) - m_account.GetStatementEndBalance();
    for (const CTransaction* t : ReconcileItems())
      if (t->GetReconcileMark() && !t->IsVoid()) difference += t->GetSignedAmount();
    return HeldAtTheEnds(difference);
  }
  std::vector<CTransaction*> ReconcileItems() const {
    std::vector<CTransaction*> items;
    // An item dated exactly on the statement date is left out.
    for (CTransaction* t : transactions)
      if (t->MatchesFilter(2) && t->GetDate() < m_account.GetStatementDate()) items.push_back(t);
    return items;
  }

 private:
  CKVAccount& m_account;
};

class RegisterRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterStringTable();
    ASSERT_EQ(data.Open("\\My Documents\\Data\\"), 0);
    account = new CKVAccount(&data);
    // The name also gives the file name: the load test reads Rows.kvd.
    account->SetName("Rows");
    ASSERT_EQ(data.AddAccount(account), 0);
  }

  CTransaction* NewTransaction() {
    static const char* const kPayees[] = {"Bakery", "bank", "Cafe", "Dentist", "Rent"};
    auto* t = new CTransaction();
    // Twenty dates and five payees give many ties, so the later parts of the sort order are used
    // as well.
    t->SetDate(kFirstDate + static_cast<std::uint32_t>(random() % 20) * 86400u);
    // Distinct amounts: every sort key ends in the amount or decides before
    // it, so the order never rests on a status changed in place.
    t->SetAmount(m_large ? LargeAmount() : static_cast<std::int64_t>(random() % 50) * 1000 + ++m_made);
    t->SetTypeId(random() % 2 == 0 ? kDepositTypeUid : kWithdrawalTypeUid);
    t->SetStatus(static_cast<std::uint8_t>(random() % 4));
    t->SetPayee(kPayees[random() % 5]);
    t->SetMemo(random() % 3 == 0 ? "memo" : "");
    if (random() % 4 == 0) t->SetOrigin(CTransaction::kWaiting);
    if (random() % 8 == 0) t->SetFitId("FIT");
    return t;
  }

  // The largest amounts and others of their size, each made once.
  std::int64_t LargeAmount() {
    ++m_made;
    // Comes to kMaxAmount less m_made: 2 takes off 2 + 0, and 3 takes off 2 + 1.
    if (random() % 2 == 0) return kMaxAmount - m_made / 2 * 2 - (m_made % 2 == 0 ? 0 : 1);
    // The generator yields 32 bits a call, so two calls fill 64. The last five digits are then
    // replaced by m_made, which keeps these amounts apart.
    const std::uint64_t wide = (static_cast<std::uint64_t>(random()) << 32) | random();
    return static_cast<std::int64_t>(wide % static_cast<std::uint64_t>(kMaxAmount)) / 100000 * 100000 + m_made;
  }
  std::int64_t SomeBalance() {
    if (!m_large) return static_cast<std::int64_t>(random() % 10000) - 5000;
    // In a large run half the balances are one of these five, and the others are large amounts of
    // either sign.
    const std::int64_t ends[] = {kMaxAmount, -kMaxAmount, 0, 1, -1};
    return random() % 2 == 0 ? ends[random() % 5] : (random() % 2 == 0 ? 1 : -1) * LargeAmount();
  }

  // Makes one random change to both sides. Inserts take 4 of the 12 cases, so the register tends
  // to grow; cases that need a transaction do nothing when there is none.
  void Step(ReferenceRegister& reference) {
    const int live = static_cast<int>(reference.transactions.size());
    const int row = live > 0 ? static_cast<int>(random() % live) : 0;
    switch (random() % 12) {
      case 0:
      case 1:
      case 2:
      case 3: {
        CTransaction* t = NewTransaction();
        reference.Insert(t);
        ASSERT_EQ(account->InsertTransaction(t), 0);
        break;
      }
      case 4:
        if (live == 0) break;
        reference.Erase(reference.transactions[row]);
        // The row is a position in the whole register, not in a filtered list, and so matches the
        // index in the reference.
        ASSERT_EQ(account->DeleteTransactionAt(row), 0);
        break;
      case 5:
        account->SetSortKey(static_cast<std::uint16_t>(random() % 9));
        account->SetSortAscending(random() % 2 == 0);
        account->Resort();
        // The model takes key and direction from the account, so it sorts after both are set.
        reference.Sort();
        break;
      case 6: {
        if (live == 0) break;
        CTransaction* t = reference.transactions[row];
        ASSERT_EQ(account->SetTransactionStatus(t, static_cast<std::uint8_t>(random() % 4)), 0);
        // Under sort key 0 a status change moves the transaction, so it is taken out and inserted
        // again with its new status. Under the other keys it keeps its place.
        if (account->GetSortKey() == 0) {
          reference.Erase(t);
          reference.Insert(t);
        }
        break;
      }
      case 7: {
        // Lets one purge in three go ahead, about one step in 36, so the register is not emptied
        // too often.
        if (random() % 3 != 0) break;
        const std::uint32_t date = kFirstDate + static_cast<std::uint32_t>(random() % 20) * 86400u;
        const int kind = static_cast<int>(random() % 3);
        // Has to run before the purge: the test reads the transactions, which the purge frees.
        std::erase_if(reference.transactions, [&](const CTransaction* t) {
          return kind == 0 ? t->GetDate() < date : kind == 1 ? t->IsClearedOrReconciled() : t->IsReconciled();
        });
        ASSERT_EQ(account->Purge(kind, date), 0);
        break;
      }
      case 8:
        // Set on the transaction and not through the account, so the reconcile rows have to notice
        // the edit by themselves.
        if (live > 0) reference.transactions[row]->SetReconcileMark(random() % 2 == 0);
        break;
      case 9:
        // Day 0 leaves no item before the statement date, and day 20, one past the last
        // transaction date, leaves none out for its date.
        account->SetStatementDate(kFirstDate + static_cast<std::uint32_t>(random() % 21) * 86400u);
        account->SetStatementBeginBalance(m_large ? SomeBalance() : static_cast<std::int64_t>(random() % 1000));
        if (m_large) account->SetStatementEndBalance(SomeBalance());
        break;
      case 10:
        account->SetOpeningBalance(SomeBalance());
        // The current balance contains the opening balance and is compared right after this step,
        // so it is computed again here.
        account->RecalcBalances();
        break;
      case 11:
        // Read the rows now so that the next change finds them built.
        account->GetRegisterRows(account->GetRegisterFilter());
        account->SetRegisterFilter(static_cast<std::uint32_t>(random() % kFilterCount));
        break;
    }
  }

  std::vector<CTransaction*> Walk() const {
    std::vector<CTransaction*> walk;
    for (CTransaction* t : account->GetRegister().Live()) walk.push_back(t);
    return walk;
  }

  // Compares the order first, because the later checks use positions and mean little once the
  // order differs.
  void Verify(const ReferenceRegister& reference) const {
    ASSERT_EQ(Walk(), reference.transactions);
    const int live = static_cast<int>(reference.transactions.size());
    ASSERT_EQ(account->GetRegister().GetCount(), live);
    // Runs one position past the last, where null is expected.
    for (int i = 0; i <= live; ++i)
      ASSERT_EQ(account->GetRegister().GetAt(i), i < live ? reference.transactions[i] : nullptr);
    for (std::uint32_t filter = 0; filter < kFilterCount; ++filter) {
      SCOPED_TRACE("filter " + std::to_string(filter));
      const std::vector<CTransaction*> rows = reference.Rows(filter);
      const int count = static_cast<int>(rows.size());
      ASSERT_EQ(account->GetTransactionCount(filter), count);
      const CKVRegisterRows& source = account->GetRegisterRows(filter);
      ASSERT_EQ(source.GetCount(), count);
      ASSERT_EQ(source.GetFooterBalance(), reference.Footer(filter));
      ASSERT_EQ(source.GetFooterBalance(), account->GetBalance(filter));
      int row = 0;
      for (const CKVRegisterRows::Row& shown : source) {
        ASSERT_EQ(shown.transaction, rows[row]) << "row " << row;
        ASSERT_EQ(shown.runningBalance, reference.RunningBalance(filter, row)) << "row " << row;
        ++row;
      }
      // Also asks for row -1 and two rows past the end: no transaction there, a balance of 0
      // before the list, and the past-end sum after it.
      for (int i = -1; i <= count + 1; ++i) {
        ASSERT_EQ(account->GetTransaction(filter, i), i >= 0 && i < count ? rows[i] : nullptr) << "row " << i;
        ASSERT_EQ(account->GetRunningBalance(filter, i), reference.RunningBalance(filter, i)) << "row " << i;
      }
    }
    const std::vector<CTransaction*> items = reference.ReconcileItems();
    const CKVRegisterRows& reconcile = account->GetReconcileRows();
    ASSERT_EQ(account->GetReconcileItemCount(), static_cast<int>(items.size()));
    // The difference is checked twice, against the account's own getter and against the model, so
    // the two cannot be wrong in the same way unnoticed.
    ASSERT_EQ(reconcile.GetFooterBalance(), account->GetReconcileDifference());
    ASSERT_EQ(reconcile.GetFooterBalance(), reference.ReconcileDifference());
    for (int i = 0; i <= static_cast<int>(items.size()); ++i)
      ASSERT_EQ(account->GetReconcileItem(i), i < static_cast<int>(items.size()) ? items[i] : nullptr);
  }

  // Declared before the account list, so it outlives the list.
  platform::test::ScopedDeviceRoot root;
  CKVAccountList data;
  CKVAccount* account = nullptr;
  // The fixed seed repeats the same steps on every run, so a step number in a failure message can
  // be reached again.
  std::mt19937 random{77};
  // Counts the amounts made and is part of each, which is what keeps them distinct. Small amounts
  // use it below 1000, a number these runs do not reach.
  int m_made = 0;
  bool m_large = false;
};

TEST_F(RegisterRowsTest, RowsAndPositionsAgreeWithTheReferenceThroughRandomChanges) {
  ReferenceRegister reference(*account);
  for (int step = 0; step < 400; ++step) {
    // An ASSERT inside a helper leaves only the helper. This wrapper ends the test too, at the
    // first step that fails.
    ASSERT_NO_FATAL_FAILURE(Step(reference)) << "step " << step;
    ASSERT_NO_FATAL_FAILURE(Verify(reference)) << "step " << step;
    CheckAccount(*account, "step " + std::to_string(step));
  }
}

// Amounts at and near the largest, opening and statement balances at the
// limits: every balance, running balance and difference is the exact sum,
// held at the ends only where it is shown, in every sort order, whatever
// the order of the changes.
TEST_F(RegisterRowsTest, BalancesOfLargeAmountsAreExactSumsHeldOnlyWhereShown) {
  m_large = true;
  ReferenceRegister reference(*account);
  // Counts the steps whose current balance sits at an end of the 64-bit range. The checks at the
  // end need some such steps and some others, or the run would not have tried both cases.
  int held = 0;
  for (int step = 0; step < 600; ++step) {
    ASSERT_NO_FATAL_FAILURE(Step(reference)) << "step " << step;
    ASSERT_NO_FATAL_FAILURE(Verify(reference)) << "step " << step;
    CheckAccount(*account, "step " + std::to_string(step));
    const std::int64_t current = account->GetCurrentBalance();
    held += current == std::numeric_limits<std::int64_t>::max() || current == std::numeric_limits<std::int64_t>::min();
  }
  // Goes through all 18 pairs of key and direction on the final register, since the random steps
  // may have missed some.
  for (std::uint16_t key = 0; key < 9; ++key)
    for (const bool ascending : {true, false}) {
      SCOPED_TRACE("key " + std::to_string(key) + (ascending ? " ascending" : " descending"));
      account->SetSortKey(key);
      account->SetSortAscending(ascending);
      account->Resort();
      reference.Sort();
      ASSERT_NO_FATAL_FAILURE(Verify(reference));
    }
  EXPECT_GT(held, 0) << "some balances lie beyond the range";
  EXPECT_LT(held, 600) << "and some within it";
}

// The same with a register read from its file: its transactions live in
// the load's pool, the inserted ones on the heap, and deletes and purges
// free both.
TEST_F(RegisterRowsTest, ALoadedRegisterAgreesWithTheReferenceThroughRandomChanges) {
  ReferenceRegister made(*account);
  for (int i = 0; i < 80; ++i) {
    CTransaction* t = NewTransaction();
    made.Insert(t);
    ASSERT_EQ(account->InsertTransaction(t), 0);
  }
  std::vector<ItemUid> ids;
  // Loading makes new objects, so the order is compared by id and not by pointer.
  for (const CTransaction* t : made.transactions) ids.push_back(t->GetId());
  ASSERT_EQ(account->Save(), 0);
  CKVAccount loaded(&data);
  ASSERT_EQ(loaded.Load("\\My Documents\\Data\\Rows.kvd"), 0);
  // Step and Verify work through this member, so from here on they act on the loaded account.
  account = &loaded;
  ReferenceRegister reference(loaded);
  // The model starts from the loaded order, which the ids then check against the order before
  // saving.
  reference.transactions = Walk();
  std::vector<ItemUid> loadedIds;
  for (const CTransaction* t : reference.transactions) loadedIds.push_back(t->GetId());
  ASSERT_EQ(loadedIds, ids) << "the file keeps the register's order";
  for (int step = 0; step < 400; ++step) {
    ASSERT_NO_FATAL_FAILURE(Step(reference)) << "step " << step;
    ASSERT_NO_FATAL_FAILURE(Verify(reference)) << "step " << step;
    CheckAccount(loaded, "step " + std::to_string(step));
  }
}

TEST_F(RegisterRowsTest, ATransactionEditedInPlaceShowsAtOnce) {
  auto* t = new CTransaction();
  t->SetAmount(500);
  t->SetTypeId(kDepositTypeUid);
  account->InsertTransaction(t);
  // Reading the rows here builds them, so the status set next finds rows that are out of date.
  ASSERT_EQ(account->GetRegisterRows(2).GetCount(), 1);
  t->SetStatus(CTransaction::kReconciled);
  EXPECT_EQ(account->GetRegisterRows(2).GetCount(), 0) << "a status set on the transaction itself";
  // The reconciled transaction still passes filter 1, and its balance is the opening 0 plus 500.
  EXPECT_EQ(account->GetRegisterRows(1).GetRunningBalance(0), 500);
  t->SetAmount(700);
  EXPECT_EQ(account->GetRunningBalance(1, 0), 700);
  EXPECT_EQ(account->GetRegisterRows(1).FindRow(t->GetId()), 0);
  // Filter 2 leaves the transaction out since it was reconciled, so its id is not found.
  EXPECT_EQ(account->GetRegisterRows(2).FindRow(t->GetId()), -1);
}

}  // namespace
