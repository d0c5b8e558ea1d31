/*
 * Walks the live register once and turns it into rows with running sums. A register build first
 * stores each row's own amount and then replaces the amounts by sums in the direction of the list,
 * while a reconcile build sums as it walks. Sums are kept in AmountSum, which can go beyond 64
 * bits, and are cut to the range only when stored. The stamp is taken before the walk and tells
 * the holder whether the rows are still current.
 */
#include "CKVRegisterRows.h"

#include "AmountSum.h"
#include "CKVAccount.h"
#include "CTransaction.h"
#include "ReadAhead.h"

namespace {

// A void transaction keeps its row but adds nothing to a sum.
std::int64_t Contribution(const CTransaction& t) {
  return t.IsVoid() ? 0 : t.GetSignedAmount();
}

// The casts rest on a register holding nothing but transactions.
template <typename Visit>
void WalkRegister(const CKVAccount& account, Visit visit) {
  WalkReadingAhead(
      account.GetRegister().LiveItems(),
      [](const CKVItem* item) { static_cast<const CTransaction*>(item)->PrefetchRowFields(); },
      [&](std::size_t, CKVItem* item) { visit(static_cast<CTransaction*>(item)); });
}

}  // namespace

// The edit count is shared by all items, so an edit in another account also changes the stamp.
// That costs a needless rebuild but cannot leave old rows in use.
CKVRegisterRows::Stamp CKVRegisterRows::StampOf(const CKVAccount& account, std::uint32_t filter, bool reconcile) {
  Stamp stamp;
  stamp.registerVersion = account.GetRegister().GetVersion();
  stamp.edits = CKVItem::GetEditCount();
  stamp.filter = filter;
  stamp.ascending = account.IsSortAscending();
  stamp.reconcile = reconcile;
  stamp.openingBalance = account.GetOpeningBalance();
  stamp.currentBalance = account.GetCurrentBalance();
  stamp.statementBegin = account.GetStatementBeginBalance();
  stamp.statementEnd = account.GetStatementEndBalance();
  stamp.statementDate = account.GetStatementDate();
  return stamp;
}

// With an opening balance of 100 and the amounts 50 and -20, an ascending list shows 150 and 130,
// a descending one 130 and 80.
CKVRegisterRows::CKVRegisterRows(const CKVAccount& account, std::uint32_t filter)
    : m_stamp(StampOf(account, filter, false)) {
  AmountSum sum;
  // Each row holds its own amount until the sums below replace it: the
  // transactions are read once.
  m_rows.reserve(account.GetRegister().LiveItems().size());
  WalkRegister(account, [&](CTransaction* t) {
    if (!t->MatchesFilter(filter)) return;
    const std::int64_t amount = Contribution(*t);
    m_rows.push_back({t, amount});
    sum.Add(amount);
  });
  const std::int64_t start = filter == 0 || CKVAccount::StartsFromOpening(filter) ? m_stamp.openingBalance : 0;
  if (m_stamp.ascending)
    SumDownward(start);
  else
    SumUpward(start);
  if (CKVAccount::StartsFromOpening(filter)) sum.Add(m_stamp.openingBalance);
  // Unfiltered rows take the account's own current balance; the sum serves the other filters.
  m_footer = filter == 0 ? m_stamp.currentBalance : sum.Saturated();
}

// The sums are exact; each row shows its own held at the ends of the range.
void CKVRegisterRows::SumDownward(std::int64_t start) {
  AmountSum balance(start);
  for (Row& row : m_rows) {
    balance.Add(row.runningBalance);
    row.runningBalance = balance.Saturated();
  }
  m_pastEnd = balance.Saturated();
}

void CKVRegisterRows::SumUpward(std::int64_t start) {
  AmountSum balance(start);
  for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row) {
    balance.Add(row->runningBalance);
    row->runningBalance = balance.Saturated();
  }
  // In a descending list a balance covers the rows from its own down to the bottom. Past the end
  // there are none, so the start is left.
  m_pastEnd = start;
}

// Unticked items are listed too and repeat the sum so far: 50 ticked, 30 unticked and 20 ticked
// show 50, 50 and 70.
CKVRegisterRows CKVRegisterRows::ReconcileItems(const CKVAccount& account) {
  CKVRegisterRows rows(StampOf(account, 0, true));
  AmountSum ticked;
  bool exact = true;
  WalkRegister(account, [&](CTransaction* t) {
    if (!account.IsReconcileItem(*t)) return;
    if (t->GetReconcileMark()) ticked.Add(Contribution(*t));
    // Checked at each row, because a sum can leave the range and come back before the end.
    exact = exact && ticked.FitsInt64();
    rows.m_rows.push_back({t, ticked.Saturated()});
  });
  const AmountSum difference = AmountSum(rows.m_stamp.statementBegin) - AmountSum(rows.m_stamp.statementEnd) + ticked;
  rows.m_pastEnd = ticked.Saturated();
  rows.m_footer = difference.Saturated();
  rows.m_exact = exact && difference.FitsInt64();
  return rows;
}

// The new mark must already be set on the transaction. After an overflow some sums have changed,
// so false means the rows must not be used.
bool CKVRegisterRows::RetickReconcileItem(int row, bool wasTicked, const Stamp& now) {
  if (!m_stamp.reconcile || !m_exact || row < 0 || row >= GetCount()) return false;
  const CTransaction& t = *m_rows[static_cast<std::size_t>(row)].transaction;
  const std::int64_t change = t.GetReconcileMark() == wasTicked ? 0
                              : t.GetReconcileMark()           ? Contribution(t)
                                                               : -Contribution(t);
  // Without a sum held at the ends, adding the change where it counts is
  // what the walk would give.
  const auto add = [change](std::int64_t& sum) { return !__builtin_add_overflow(sum, change, &sum); };
  // Rows above the item do not include it and stay as they are.
  for (auto item = m_rows.begin() + row; item != m_rows.end(); ++item)
    if (!add(item->runningBalance)) return false;
  if (!add(m_pastEnd) || !add(m_footer)) return false;
  m_stamp = now;
  return true;
}

CTransaction* CKVRegisterRows::GetTransaction(int row) const {
  if (row < 0 || row >= GetCount()) return nullptr;
  // No read-ahead: the screens copy the rows whole, so callers here take
  // a row at a time, and asking for a row further on only cost memory.
  return m_rows[static_cast<std::size_t>(row)].transaction;
}

std::int64_t CKVRegisterRows::GetRunningBalance(int row) const {
  if (row < 0) return 0;
  return row < GetCount() ? m_rows[static_cast<std::size_t>(row)].runningBalance : m_pastEnd;
}

int CKVRegisterRows::FindRow(const ItemUid& id) const {
  for (std::size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].transaction->GetId() == id) return static_cast<int>(i);
  return -1;
}
