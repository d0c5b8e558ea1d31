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
#include <string_view>
#include <vector>

#include "AmountSum.h"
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
  // A share's transaction and row: a row index, kUnplaced until the index
  // places it, or kLeftOut when no row could be made for it; its account is
  // the run's. Amounts add up per row as the walk goes.
  struct PendingShare {
    CTransaction* transaction;
    std::uint32_t entry;
    std::uint32_t run;
  };
  // A part's shares in walk order, in blocks of kPendingBlock (so they
  // never move as they grow), with each run's account and how many shares
  // each row has: what fills the rows' members, now or later.
  struct WalkedShares {
    std::vector<std::vector<PendingShare>> blocks;
    std::vector<const CKVAccount*> accounts;
    std::vector<std::uint32_t> rowCounts;
    // Writes each placed share's member, in walk order, where its row's
    // cursor points, moving the cursor on.
    void Deliver(std::span<CKVReportItem::Member*> cursors) const;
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

  void AddRun(const Run& run) {
    m_runs.push_back(run);
    m_shares.accounts.push_back(run.account);
  }
  // Walks the runs in order. Reads the data set and the index only, so
  // parts may walk at the same time on threads of their own.
  void Walk();

  // What the walked transactions add to the report total.
  const AmountSum& Total() const { return m_total; }
  // In walk order.
  const std::vector<Unplaced>& UnplacedShares() const { return m_unplaced; }
  // Places an unplaced share in the row at `entry`, or leaves it out for
  // kLeftOut.
  void Place(const Unplaced& unplaced, std::uint32_t entry);
  // Adds what the placed shares add to each row to `totals`, by row.
  void AddRowTotals(std::vector<AmountSum>& totals) const;
  // The shares, placed, taken out of the part, with their rows' counts.
  WalkedShares TakeShares();

 private:
  // A payee share waiting for its look-up, its folded text hashed, then
  // for its row's tally once `entry` is found. The folded text of a
  // transaction's payee field lies in `words`, zero after it up to a whole
  // word; another text in `longText`.
  struct WaitingPayee {
    static constexpr std::size_t kWordsRoom = 40;
    CKVReportRules::Share share;
    CTransaction* transaction;
    std::uint32_t run;
    std::uint32_t entry;
    std::uint64_t hash;
    std::size_t length;
    alignas(8) char words[kWordsRoom];
    std::string longText;
    std::string_view Folded() const {
      return length < kWordsRoom ? std::string_view(words, length) : std::string_view(longText);
    }
  };
  // A row's count and total side by side: the walk adds to both at once,
  // in rows met at random, so one cache line serves both.
  struct Tally {
    AmountSum total;
    std::uint32_t count;
  };
  static constexpr std::size_t kPayeesAhead = 16;
  // Of the waiting payees, at most this many are not yet looked up.
  static constexpr std::size_t kLookUpsAhead = 8;
  // The text in a payee's slot is asked for this many shares after it came.
  static constexpr std::size_t kTextAfter = 4;
  static constexpr std::size_t kPendingBlock = 8192;

  PendingShare& ShareAt(std::size_t position) {
    return m_shares.blocks[position / kPendingBlock][position % kPendingBlock];
  }
  void WalkRun(std::uint32_t run);
  void Count(std::uint32_t entry, const AmountSum& amount);
  void AddShare(const CKVReportRules::Share& share, CTransaction* transaction, std::uint32_t run);
  void AddPayeeShare(const CKVReportRules::Share& share, CTransaction* transaction, std::uint32_t run);
  static void FoldPayee(WaitingPayee& waiting);
  void LookUpPayee(WaitingPayee& waiting);
  void KeepFirstWaitingPayee();
  void KeepWaitingPayees();
  void Keep(std::uint32_t entry, const CKVReportRules::Share& share, CTransaction* transaction, std::uint32_t run);

  const CKVReportRowIndex& m_index;
  CKVReportRules m_rules;
  PalmDateTime m_start;
  PalmDateTime m_end;
  std::vector<Run> m_runs;
  AmountSum m_total;
  WalkedShares m_shares;
  std::size_t m_pendingCount = 0;
  std::vector<Tally> m_tallies;
  std::vector<Unplaced> m_unplaced;
  // A ring of the payee shares whose slots were asked for, oldest first;
  // the first m_lookedUpCount of them have their tallies asked for.
  std::array<WaitingPayee, kPayeesAhead> m_waitingPayees{};
  std::size_t m_firstWaiting = 0;
  std::size_t m_waitingCount = 0;
  std::size_t m_lookedUpCount = 0;
};
