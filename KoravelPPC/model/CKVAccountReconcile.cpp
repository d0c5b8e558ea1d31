// Reconcile, purge and find of CKVAccount.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "Amounts.h"
#include "CKVAccount.h"
#include "DateUtils.h"
#include "KVText.h"
#include "TransactionOrder.h"

namespace {

constexpr const char* kAdjustmentPayee = "Reconcile Adjustment";
constexpr std::uint16_t kDateSortKey = 2;

enum PurgeKind { kPurgeBeforeDate = 0, kPurgeClearedOrReconciled = 1, kPurgeReconciled = 2 };

// An empty part is found in every text, even an empty one, which only the last return can answer.
// Find relies on this to list everything for an empty search.
bool ContainsNoCase(const char* text, const char* part) {
  const std::size_t length = std::strlen(part);
  for (; *text != '\0'; ++text) {
    std::size_t i = 0;
    while (i < length && text[i] != '\0' &&
           std::tolower(static_cast<unsigned char>(text[i])) == std::tolower(static_cast<unsigned char>(part[i])))
      ++i;
    if (i == length) return true;
  }
  return length == 0;
}

// Only the first kind uses the date, and a transaction dated exactly on it stays. An unknown kind
// purges nothing.
bool IsPurged(const CTransaction& t, int kind, std::uint32_t date) {
  switch (kind) {
    case kPurgeBeforeDate: return t.GetDate() < date;
    case kPurgeClearedOrReconciled: return t.IsClearedOrReconciled();
    case kPurgeReconciled: return t.IsReconciled();
    default: return false;
  }
}

}  // namespace

// A nonzero statementDate marks a reconcile in progress, whose stored values come back with result
// 1. Otherwise the current balance is proposed as the ending, and the beginning is the opening
// balance (0) or the last reconciled ending balance (2).
int CKVAccount::GetReconcileSetup(std::int64_t* beginning, std::int64_t* ending, std::uint32_t* date) const {
  std::int64_t begin = m_record.openingBalance;
  std::int64_t end = m_record.currentBalance;
  std::uint32_t closing = GetNextStatementDate();
  int result = 0;
  if (m_record.statementDate != 0) {
    begin = m_record.statementBeginBalance;
    end = m_record.statementEndBalance;
    closing = m_record.statementDate;
    result = 1;
  } else if (m_record.reconciledDate != 0) {
    begin = m_record.reconciledEndingBalance;
    result = 2;
  }
  if (beginning != nullptr) *beginning = begin;
  if (ending != nullptr) *ending = end;
  if (date != nullptr) *date = closing;
  return result;
}

std::uint32_t CKVAccount::GetNextStatementDate() const {
  if (m_record.reconciledDate == 0) return GetToday(kDayBoundaryNone);
  PalmDateTimeFields fields{};
  PalmDateTimeToFields(m_record.reconciledDate, fields);
  if (++fields.month > 12) {
    fields.month = 1;
    ++fields.year;
  }
  // A day the next month lacks is cut to that month's last day: 31 January 2026 gives 28 February.
  // The year must already be rolled over, as the length of February depends on it.
  fields.day = static_cast<std::uint16_t>(std::min<int>(fields.day, GetDaysInMonth(fields.month, fields.year)));
  return FieldsToPalmDateTime(fields);
}

// The closing date itself is excluded. With no statement date set it is 0, and nothing is listed
// because no unsigned date lies below it.
bool CKVAccount::IsReconcileItem(const CTransaction& t) const {
  return t.MatchesFilter(2) && t.GetDate() < m_record.statementDate;
}

int CKVAccount::GetReconcileItemCount() const {
  return GetReconcileRows().GetCount();
}

CTransaction* CKVAccount::GetReconcileItem(int index) const {
  return GetReconcileRows().GetTransaction(index);
}

// Only the listed transactions count: a tick kept from an earlier closing
// date on a transaction now dated on or after the closing date is unseen.
std::int64_t CKVAccount::GetReconcileDifference() const {
  // This is the beginning balance plus the ticked amounts less the ending balance, so 0 means the
  // statement agrees: 0 + 600 - 50 - 1000 gives -450.
  return GetReconcileRows().GetFooterBalance();
}

void CKVAccount::SetReconcileItemMark(CTransaction& transaction, bool ticked, int index) {
  // Compared before the mark changes, to learn whether the kept rows were up to date until now. If
  // the index leads to another transaction, the mark is still set but the rows are not updated in
  // place.
  const bool current =
      m_reconcileRows && m_reconcileRows->GetStamp() == CKVRegisterRows::StampOf(*this, 0, true) &&
      m_reconcileRows->GetTransaction(index) == &transaction;
  const bool wasTicked = transaction.GetReconcileMark();
  transaction.SetReconcileMark(ticked);
  if (current && !m_reconcileRows->RetickReconcileItem(index, wasTicked, CKVRegisterRows::StampOf(*this, 0, true)))
    m_reconcileRows.reset();
}

// The loop must come before the statement fields are cleared: IsReconcileItem reads statementDate,
// and with 0 there each tick would be taken off without reconciling anything. The difference is
// not checked here.
int CKVAccount::FinishReconcile() {
  for (CTransaction* t : m_register.Live()) {
    if (!t->GetReconcileMark()) continue;
    if (IsReconcileItem(*t))
      t->SetReconciled();
    else
      t->SetReconcileMark(false);
  }
  m_record.reconciledEndingBalance = m_record.statementEndBalance;
  m_record.reconciledDate = m_record.statementDate;
  SetStatementBeginBalance(0);
  SetStatementEndBalance(0);
  SetStatementDate(0);
  // Ticked uncleared transactions now count in the cleared balance.
  RecalcBalances();
  return 0;
}

int CKVAccount::AddReconcileAdjustment(std::int64_t difference) {
  if (!IsAmountInRange(difference)) return kAmountOutOfRange;
  auto* t = new CTransaction();
  t->SetPayee(kAdjustmentPayee);
  t->SetDate(GetToday(kDayBoundaryNone));
  t->SetStatus(CTransaction::kReconciled);
  // The amount is stored without a sign, so the type carries it: 350 too much becomes a withdrawal
  // of 350, -350 a deposit of 350, and 0 a deposit of 0.
  t->SetTypeId(difference > 0 ? kWithdrawalTypeUid : kDepositTypeUid);
  t->SetAmount(difference > 0 ? difference : -difference);
  const int result = InsertTransaction(t);
  if (result != 0) delete t;
  return result;
}

// Unlike the reconcile items, these candidates have no closing date limit. They come by ascending
// date whatever sort order the account itself uses.
void CKVAccount::BuildReconcileList(CKVTxnList& list) const {
  list.RemoveAll(true, true);
  std::vector<CTransaction*> candidates;
  for (CTransaction* t : m_register.Live())
    if (!t->IsReconciled() && !t->IsVoid() && t->GetOrigin() != CTransaction::kWaiting) candidates.push_back(t);
  TransactionOrder(m_owner).Sort(kDateSortKey, true, candidates);
  CKVItemList::Iterator last = list.end();
  for (CTransaction* t : candidates) last = list.InsertAfter(last, t);
}

void CKVAccount::Entomb(CTransaction* transaction) {
  m_findResults.Remove(transaction);
  transaction->SetDeleted();
  transaction->SetModified();
  m_deleted.Add(transaction);
}

void CKVAccount::EntombAll(const std::vector<CTransaction*>& transactions) {
  if (m_findResults.GetCount() != 0) {
    // Looked up in a sorted copy: a set would make a node for each.
    std::vector<const CTransaction*> gone(transactions.begin(), transactions.end());
    // std::less gives pointers to separate objects a total order, which plain < does not promise.
    // The search below must use the same order.
    std::sort(gone.begin(), gone.end(), std::less<>());
    std::vector<CTransaction*> found;
    for (CTransaction* t : m_findResults.Live())
      if (!std::binary_search(gone.begin(), gone.end(), t, std::less<>())) found.push_back(t);
    m_findResults.RemoveAll(true, false);
    CKVItemList::Iterator last = m_findResults.end();
    for (CTransaction* t : found) last = m_findResults.InsertAfter(last, t);
  }
  // In one step: one Add each would count the tombstones again and move
  // them every time.
  for (CTransaction* t : transactions) {
    t->SetDeleted();
    t->SetModified();
  }
  // Purge hands its list over reversed, so these reverse iterators run in register order again.
  m_deleted.AddTombstones(transactions.rbegin(), transactions.rend());
}

// Purged amounts move into the opening balance, so the current balance stays. With opening 0 and
// deposits of 1 uncleared, 2 cleared and 4 reconciled, kind 1 raises the opening to 6 and the
// current balance remains 7. Void transactions add nothing, but their counterparts are released
// too.
int CKVAccount::Purge(int kind, std::uint32_t date) {
  std::vector<CTransaction*> kept;
  std::vector<CTransaction*> purged;
  purged.reserve(m_register.GetCount());
  for (CTransaction* t : m_register.Live()) (IsPurged(*t, kind, date) ? purged : kept).push_back(t);
  if (purged.empty()) return 0;
  m_register.RemoveAll(true, false);
  CKVItemList::Iterator last = m_register.end();
  for (CTransaction* t : kept) last = m_register.InsertAfter(last, t);
  std::reverse(purged.begin(), purged.end());
  // Summed exactly first: held at each step, the opening would depend on
  // the order.
  AmountSum opening(m_record.openingBalance);
  bool counted = false;
  for (CTransaction* t : purged) {
    if (!t->IsVoid()) {
      opening.Add(t->GetSignedAmount());
      counted = true;
    }
    ReleaseCounterparts(t, true);
  }
  if (counted) SetOpeningBalance(opening.Saturated());
  EntombAll(purged);
  RecalcBalances();
  return 0;
}

std::string CKVAccount::FindAmountText(std::int64_t amount) {
  const bool negative = amount < 0;
  // Negating as unsigned also works for the smallest 64-bit value, whose positive does not fit the
  // signed type. -1205 becomes 1205 and then "-12.05".
  const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(amount) + 1 : static_cast<std::uint64_t>(amount);
  char text[32];
  std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "",
                static_cast<unsigned long long>(magnitude / 100), static_cast<unsigned long long>(magnitude % 100));
  return text;
}

bool CKVAccount::MatchesFindText(const CTransaction& t, const char* text) const {
  if (ContainsNoCase(t.GetName(), text) || ContainsNoCase(FindAmountText(t.GetAmount()).c_str(), text) ||
      ContainsNoCase(t.GetMemo(), text))
    return true;
  for (int line = 0; line < CSplitArray::kLineCount; ++line)
    if (t.IsSplitLineUsed(line) && (ContainsNoCase(FindAmountText(t.GetSplitAmount(line)).c_str(), text) ||
                                    ContainsNoCase(t.GetSplitMemo(line), text)))
      return true;
  return false;
}

int CKVAccount::Find(std::uint32_t filter, const char* text) {
  SetFindText(text != nullptr ? text : "");
  ClearFindResults();
  CKVItemList::Iterator last = m_findResults.end();
  // The stored m_findText is searched for, not the argument, so the results agree with the text
  // the account keeps even when it was cut to fit.
  for (CTransaction* t : m_register.Live())
    if (t->MatchesFilter(filter) && MatchesFindText(*t, m_findText)) last = m_findResults.InsertAfter(last, t);
  return 0;
}
