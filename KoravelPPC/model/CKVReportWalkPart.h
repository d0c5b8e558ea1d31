// One part of a report's walk over the registers: runs of transactions that
// a thread walks on its own while other threads walk the other parts. Each
// share is looked up among the rows the index made from the list, which no
// part changes; a share without such a row is left unplaced, for the index
// to place once every part is done, so that rows made from transactions
// come in walk order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "CKVReportItem.h"
#include "CKVReportRules.h"
#include "finlet/PalmDateTime.h"

class CKVAccount;
class CKVAccountList;
class CKVItem;
class CKVReportRowIndex;
class CTransaction;

// On cache lines of its own: parts that write next to each other on
// different cores would take each other's lines away at every share.
class alignas(64) CKVReportWalkPart {
 public:
  // Consecutive live items of one register.
  struct Run {
    CKVAccount* account;
    std::span<CKVItem* const> items;
  };
  // A share and its row: a row index, kUnplaced until the index places it,
  // or kLeftOut when no row could be made for it.
  struct PendingShare {
    std::uint32_t entry;
    std::int64_t amount;
    CTransaction* transaction;
    const CKVAccount* account;
  };
  static constexpr std::uint32_t kUnplaced = 0xFFFFFFFEu;
  static constexpr std::uint32_t kLeftOut = 0xFFFFFFFFu;
  // Where an unplaced share stands among the pending ones, and its key.
  struct Unplaced {
    std::size_t position;
    CKVReportRules::Share share;
  };

  // The index's list rows must all be made; the dates bound the walk.
  CKVReportWalkPart(const CKVReportRowIndex& index, CKVAccountList* dataSet, const ReportOptions& options,
                    PalmDateTime start, PalmDateTime end);

  void AddRun(const Run& run) { m_runs.push_back(run); }
  // Walks the runs in order. Reads the data set and the index only, so
  // parts may walk at the same time on threads of their own.
  void Walk();

  // What the walked transactions add to the report total.
  std::int64_t Total() const { return m_total; }
  // In walk order.
  const std::vector<Unplaced>& UnplacedShares() const { return m_unplaced; }
  // Places the unplaced share at `position` in the row at `entry`, or
  // leaves it out for kLeftOut.
  void Place(std::size_t position, std::uint32_t entry);
  // How many of the shares are placed in the row at `entry`.
  std::uint32_t ShareCount(std::uint32_t entry) const {
    return entry < m_shareCounts.size() ? m_shareCounts[entry] : 0;
  }
  // Writes each placed share, in walk order, where its row's cursor points
  // (moving the cursor on) and adds its amount to the row's total.
  void Deliver(std::vector<CKVReportItem::Member*>& cursors, std::vector<std::int64_t>& totals) const;

 private:
  // A payee share waiting for its look-up, its folded text hashed.
  struct WaitingPayee {
    CKVReportRules::Share share;
    CTransaction* transaction;
    const CKVAccount* account;
    std::string folded;
    std::uint64_t hash;
  };
  static constexpr std::size_t kPayeesAhead = 16;
  static constexpr std::size_t kPendingBlock = 8192;

  PendingShare& ShareAt(std::size_t position) { return m_pending[position / kPendingBlock][position % kPendingBlock]; }
  void WalkRun(const Run& run);
  void AddShare(const CKVReportRules::Share& share, CTransaction* transaction, const CKVAccount* account);
  void AddPayeeShare(const CKVReportRules::Share& share, CTransaction* transaction, const CKVAccount* account);
  void LookUpPayee(const WaitingPayee& waiting);
  void LookUpWaitingPayees();
  void Keep(std::uint32_t entry, const CKVReportRules::Share& share, CTransaction* transaction,
            const CKVAccount* account);

  const CKVReportRowIndex& m_index;
  CKVReportRules m_rules;
  PalmDateTime m_start;
  PalmDateTime m_end;
  std::vector<Run> m_runs;
  std::int64_t m_total = 0;
  // In blocks of kPendingBlock, so the shares never move as they grow.
  std::vector<std::vector<PendingShare>> m_pending;
  std::size_t m_pendingCount = 0;
  std::vector<std::uint32_t> m_shareCounts;
  std::vector<Unplaced> m_unplaced;
  // A ring of the payee shares whose slots were asked for, oldest first.
  std::array<WaitingPayee, kPayeesAhead> m_waitingPayees;
  std::size_t m_firstWaiting = 0;
  std::size_t m_waitingCount = 0;
};
