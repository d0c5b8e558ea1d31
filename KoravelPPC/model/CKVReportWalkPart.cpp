#include "CKVReportWalkPart.h"

#include "CKVReportRowIndex.h"
#include "CTransaction.h"
#include "FoldedText1252.h"
#include "ReadAhead.h"
#include "ShortTextTable.h"

CKVReportWalkPart::CKVReportWalkPart(const CKVReportRowIndex& index, CKVAccountList* dataSet,
                                     const ReportOptions& options, PalmDateTime start, PalmDateTime end)
    : m_index(index), m_rules(dataSet, options), m_start(start), m_end(end), m_shareCounts(index.RowCount(), 0),
      m_rowTotals(index.RowCount(), 0) {}

void CKVReportWalkPart::Walk() {
  for (std::uint32_t run = 0; run < m_runs.size(); ++run) WalkRun(run);
  LookUpWaitingPayees();
}

void CKVReportWalkPart::WalkRun(std::uint32_t runIndex) {
  const Run& run = m_runs[runIndex];
  CKVReportRules::Shares shares;
  const auto readAhead = [](const CKVItem* item) {
    const auto* t = static_cast<const CTransaction*>(item);
    t->PrefetchRowFields();
    t->PrefetchNameFields();
  };
  WalkReadingAhead(run.items, readAhead, [&](std::size_t, CKVItem* item) {
    auto* t = static_cast<CTransaction*>(item);
    if (t->IsVoid() || t->GetDate() < m_start || t->GetDate() > m_end) return;
    std::int64_t reportAmount = 0;
    const int count = m_rules.Distribute(*run.account, *t, shares, reportAmount);
    for (int i = 0; i < count; ++i) AddShare(shares[i], t, runIndex);
    m_total += reportAmount;
  });
}

void CKVReportWalkPart::AddShare(const CKVReportRules::Share& share, CTransaction* transaction, std::uint32_t run) {
  if (m_rules.GetOptions().type == ReportOptions::kByPayee)
    AddPayeeShare(share, transaction, run);
  else
    Keep(m_index.FindListRow(share.id), share, transaction, run);
}

// The share's slot is asked for now and read kPayeesAhead shares later, so
// the look-ups do not wait on memory one by one. Shares still keep the
// order they came in.
void CKVReportWalkPart::AddPayeeShare(const CKVReportRules::Share& share, CTransaction* transaction,
                                      std::uint32_t run) {
  const std::size_t last = (m_firstWaiting + m_waitingCount) % kPayeesAhead;
  if (m_waitingCount == kPayeesAhead) {
    LookUpPayee(m_waitingPayees[m_firstWaiting]);
    m_firstWaiting = (m_firstWaiting + 1) % kPayeesAhead;
    --m_waitingCount;
  }
  WaitingPayee& waiting = m_waitingPayees[last];
  waiting.share = share;
  waiting.transaction = transaction;
  waiting.run = run;
  FoldedText1252::Into(share.payee, waiting.folded);
  waiting.hash = ShortTextTable::HashOf(waiting.folded);
  m_index.PayeeRows().Prefetch(waiting.hash);
  ++m_waitingCount;
}

void CKVReportWalkPart::LookUpPayee(const WaitingPayee& waiting) {
  const std::uint32_t entry = m_index.PayeeRows().Find(waiting.folded, waiting.hash);
  Keep(entry == ShortTextTable::kMissing ? kUnplaced : entry, waiting.share, waiting.transaction, waiting.run);
}

void CKVReportWalkPart::LookUpWaitingPayees() {
  for (; m_waitingCount > 0; --m_waitingCount) {
    LookUpPayee(m_waitingPayees[m_firstWaiting]);
    m_firstWaiting = (m_firstWaiting + 1) % kPayeesAhead;
  }
  m_firstWaiting = 0;
}

void CKVReportWalkPart::Keep(std::uint32_t entry, const CKVReportRules::Share& share, CTransaction* transaction,
                             std::uint32_t run) {
  if (entry == kLeftOut) return;
  if (entry == kUnplaced)
    m_unplaced.push_back(Unplaced{m_pendingCount, share});
  else
    Count(entry, share.amount);
  if (m_pending.empty() || m_pending.back().size() == kPendingBlock) m_pending.emplace_back().reserve(kPendingBlock);
  m_pending.back().push_back(PendingShare{transaction, entry, run});
  ++m_pendingCount;
}

void CKVReportWalkPart::Count(std::uint32_t entry, std::int64_t amount) {
  if (entry >= m_shareCounts.size()) {
    m_shareCounts.resize(entry + 1, 0);
    m_rowTotals.resize(entry + 1, 0);
  }
  ++m_shareCounts[entry];
  m_rowTotals[entry] += amount;
}

void CKVReportWalkPart::Place(const Unplaced& unplaced, std::uint32_t entry) {
  ShareAt(unplaced.position).entry = entry;
  if (entry != kLeftOut) Count(entry, unplaced.share.amount);
}

void CKVReportWalkPart::Deliver(std::vector<CKVReportItem::Member*>& cursors) const {
  for (const std::vector<PendingShare>& block : m_pending) {
    for (const PendingShare& share : block) {
      if (share.entry == kLeftOut) continue;
      *cursors[share.entry]++ = CKVReportItem::Member{share.transaction, m_runs[share.run].account};
    }
  }
}
