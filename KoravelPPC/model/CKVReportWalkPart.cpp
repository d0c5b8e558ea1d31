#include "CKVReportWalkPart.h"

#include "CKVReportRowIndex.h"
#include "CTransaction.h"
#include "FoldedText1252.h"
#include "platform/memory_pages.h"
#include "ReadAhead.h"
#include "ShortTextTable.h"

CKVReportWalkPart::CKVReportWalkPart(const CKVReportRowIndex& index, CKVAccountList* dataSet,
                                     const ReportOptions& options, PalmDateTime start, PalmDateTime end)
    : m_index(index), m_rules(dataSet, options), m_start(start), m_end(end) {}

void CKVReportWalkPart::Walk() {
  // Made here, so the walking thread's cache holds them from the start.
  m_tallies.reserve(m_index.RowCount());
  platform::FaultInPages(m_tallies.data(), m_index.RowCount() * sizeof(Tally));
  m_tallies.assign(m_index.RowCount(), Tally{});
  for (std::uint32_t run = 0; run < m_runs.size(); ++run) WalkRun(run);
  KeepWaitingPayees();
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
    m_total.Add(reportAmount);
  });
}

void CKVReportWalkPart::AddShare(const CKVReportRules::Share& share, CTransaction* transaction, std::uint32_t run) {
  if (m_rules.GetOptions().type == ReportOptions::kByPayee)
    AddPayeeShare(share, transaction, run);
  else
    Keep(m_index.FindListRow(share.id), share, transaction, run);
}

// A payee share passes a ring in steps, so the walk does not wait on
// memory share by share: its table slot is asked for when it comes, the
// text in that slot kTextAfter shares later, and the slot and text are read
// kLookUpsAhead shares after it came, when its row's tally is asked for; it
// is kept kPayeesAhead - kLookUpsAhead shares after that. Shares keep the
// order they came in.
void CKVReportWalkPart::AddPayeeShare(const CKVReportRules::Share& share, CTransaction* transaction,
                                      std::uint32_t run) {
  if (m_waitingCount == kPayeesAhead) KeepFirstWaitingPayee();
  WaitingPayee& waiting = m_waitingPayees[(m_firstWaiting + m_waitingCount) % kPayeesAhead];
  waiting.share = share;
  waiting.transaction = transaction;
  waiting.run = run;
  FoldPayee(waiting);
  m_index.PayeeRows().Prefetch(waiting.hash);
  ++m_waitingCount;
  // Early in the walk the ring's place may hold no share yet: a hash of
  // zero, or of a share kept already, asks for a text to no harm.
  m_index.PayeeRows().PrefetchText(
      m_waitingPayees[(m_firstWaiting + m_waitingCount + kPayeesAhead - 1 - kTextAfter) % kPayeesAhead].hash);
  if (m_waitingCount - m_lookedUpCount > kLookUpsAhead)
    LookUpPayee(m_waitingPayees[(m_firstWaiting + m_lookedUpCount) % kPayeesAhead]);
}

// A transaction's payee field is folded and hashed a word at a time in
// one place; another text the longer way.
void CKVReportWalkPart::FoldPayee(WaitingPayee& waiting) {
  static_assert(WaitingPayee::kWordsRoom >= (CTransaction::kPayeeSize + 7) / 8 * 8);
  if (waiting.share.payee == waiting.transaction->GetRecord().payee) {
    waiting.length = FoldedText1252::FieldIntoWords(waiting.share.payee, CTransaction::kPayeeSize, waiting.words);
    waiting.hash = ShortTextTable::HashOfWords(waiting.Folded());
    return;
  }
  waiting.length = WaitingPayee::kWordsRoom;
  FoldedText1252::Into(waiting.share.payee, waiting.longText);
  waiting.hash = ShortTextTable::HashOf(waiting.longText);
}

void CKVReportWalkPart::LookUpPayee(WaitingPayee& waiting) {
  const std::uint32_t found = m_index.PayeeRows().Find(waiting.Folded(), waiting.hash);
  waiting.entry = found == ShortTextTable::kMissing ? kUnplaced : found;
  if (waiting.entry < m_tallies.size()) __builtin_prefetch(&m_tallies[waiting.entry], 1);
  ++m_lookedUpCount;
}

void CKVReportWalkPart::KeepFirstWaitingPayee() {
  WaitingPayee& first = m_waitingPayees[m_firstWaiting];
  if (m_lookedUpCount == 0) LookUpPayee(first);
  Keep(first.entry, first.share, first.transaction, first.run);
  m_firstWaiting = (m_firstWaiting + 1) % kPayeesAhead;
  --m_waitingCount;
  --m_lookedUpCount;
}

void CKVReportWalkPart::KeepWaitingPayees() {
  while (m_waitingCount > 0) KeepFirstWaitingPayee();
  m_firstWaiting = 0;
}

void CKVReportWalkPart::Keep(std::uint32_t entry, const CKVReportRules::Share& share, CTransaction* transaction,
                             std::uint32_t run) {
  if (entry == kLeftOut) return;
  if (entry == kUnplaced)
    m_unplaced.push_back(Unplaced{m_pendingCount, share});
  else
    Count(entry, share.amount);
  std::vector<std::vector<PendingShare>>& blocks = m_shares.blocks;
  if (blocks.empty() || blocks.back().size() == kPendingBlock) {
    blocks.emplace_back().reserve(kPendingBlock);
    platform::FaultInPages(blocks.back().data(), kPendingBlock * sizeof(PendingShare));
  }
  blocks.back().push_back(PendingShare{transaction, entry, run});
  ++m_pendingCount;
}

void CKVReportWalkPart::Count(std::uint32_t entry, const AmountSum& amount) {
  if (entry >= m_tallies.size()) m_tallies.resize(entry + 1, Tally{});
  Tally& tally = m_tallies[entry];
  ++tally.count;
  tally.total.Add(amount);
}

void CKVReportWalkPart::Place(const Unplaced& unplaced, std::uint32_t entry) {
  ShareAt(unplaced.position).entry = entry;
  if (entry != kLeftOut) Count(entry, unplaced.share.amount);
}

void CKVReportWalkPart::AddRowTotals(std::vector<AmountSum>& totals) const {
  for (std::size_t entry = 0; entry < m_tallies.size() && entry < totals.size(); ++entry)
    totals[entry].Add(m_tallies[entry].total);
}

CKVReportWalkPart::WalkedShares CKVReportWalkPart::TakeShares() {
  m_shares.rowCounts.resize(m_tallies.size());
  for (std::size_t entry = 0; entry < m_tallies.size(); ++entry) m_shares.rowCounts[entry] = m_tallies[entry].count;
  return std::move(m_shares);
}

void CKVReportWalkPart::WalkedShares::Deliver(std::span<CKVReportItem::Member*> cursors) const {
  for (const std::vector<PendingShare>& block : blocks) {
    for (const PendingShare& share : block) {
      if (share.entry == kLeftOut) continue;
      *cursors[share.entry]++ = CKVReportItem::Member{share.transaction, accounts[share.run]};
    }
  }
}
