/*
 * Pairs each download with at most one entered transaction. The constructor sorts the free
 * candidates into groups by KeyOf and orders each by date; Take then looks only at the download's
 * own group, within the date window, and marks its choice in m_taken. KeyOf must tell apart no two
 * transactions that Fits would pair, or Take would miss the match.
 */
#include "DownloadMatcher.h"

#include <algorithm>

#include "CKVTxnList.h"
#include "KVChecks.h"

namespace {

enum Kind : std::uint8_t { kCredit, kUnnumberedDebit, kNumberedDebit };

}  // namespace

std::size_t DownloadMatcher::KeyHash::operator()(const Key& key) const {
  // The kind, at most 2, fills the two lowest bits and the check number lies above it.
  const std::uint64_t mixed = static_cast<std::uint64_t>(key.amount) * 0x9E3779B97F4A7C15ull ^
                              (static_cast<std::uint64_t>(key.checkNumber) << 2 | key.kind);
  return std::hash<std::uint64_t>()(mixed);
}

DownloadMatcher::Key DownloadMatcher::KeyOf(const CTransaction& t) {
  // The number stays 0 here because Fits compares numbers for numbered debits only.
  if (!t.IsDebitType()) return {t.GetAmount(), 0, kCredit};
  if (!t.HasNumberedType()) return {t.GetAmount(), 0, kUnnumberedDebit};
  return {t.GetAmount(), t.GetCheckNumber(), kNumberedDebit};
}

DownloadMatcher::DownloadMatcher(const CKVTxnList& transactions,
                                 const std::function<bool(const CTransaction&)>& isFree) {
  std::uint32_t row = 0;
  for (CTransaction* t : transactions.Live()) {
    if (isFree(*t)) m_groups[KeyOf(*t)].push_back({t, t->GetDate(), row});
    // Rejected transactions count too, so a row is a place among all live ones and indexes
    // m_taken.
    ++row;
  }
  for (auto& [key, group] : m_groups)
    std::stable_sort(group.begin(), group.end(),
                     [](const Candidate& a, const Candidate& b) { return a.date < b.date; });
  m_taken.assign(row, false);
}

bool DownloadMatcher::Fits(const CTransaction& r, const CTransaction& d) {
  const std::int64_t gap = static_cast<std::int64_t>(r.GetDate()) - static_cast<std::int64_t>(d.GetDate());
  if (gap < -kWindowSeconds || gap > kWindowSeconds) return false;
  if (r.IsDebitType() != d.IsDebitType() || r.GetAmount() != d.GetAmount()) return false;
  if (r.IsDebitType()) {
    if (r.HasNumberedType() != d.HasNumberedType()) return false;
    if (r.HasNumberedType() && r.GetCheckNumber() != d.GetCheckNumber()) return false;
  }
  return true;
}

CTransaction* DownloadMatcher::Take(const CTransaction& download) {
  const auto found = m_groups.find(KeyOf(download));
  if (found == m_groups.end()) return nullptr;
  const std::vector<Candidate>& group = found->second;
  // Signed 64-bit arithmetic keeps a date below 604800 from wrapping round when the window is
  // taken off.
  const std::int64_t from = static_cast<std::int64_t>(download.GetDate()) - kWindowSeconds;
  const std::int64_t to = static_cast<std::int64_t>(download.GetDate()) + kWindowSeconds;
  auto it = std::lower_bound(group.begin(), group.end(), from, [](const Candidate& c, std::int64_t date) {
    return static_cast<std::int64_t>(c.date) < date;
  });
  const Candidate* best = nullptr;
  // The group runs by date, so the first fit need not be the first in the register: with row 5
  // dated before row 2, both fitting, row 2 must win. Hence the whole window is walked.
  for (; it != group.end() && static_cast<std::int64_t>(it->date) <= to; ++it)
    if ((best == nullptr || it->row < best->row) && !m_taken[it->row] && Fits(*it->transaction, download))
      best = &*it;
  if (best == nullptr) return nullptr;
  KV_CHECK(!m_taken[best->row] && Fits(*best->transaction, download));
  m_taken[best->row] = true;
  return best->transaction;
}
