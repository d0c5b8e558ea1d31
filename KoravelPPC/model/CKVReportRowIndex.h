// The rows of a report while it is computed: one per list item, the
// "<Unassigned>" row, and rows made from transactions whose key no list
// item has. Each amount finds its row through a hash table (payees by their
// case-folded text, looked up a few shares after their slot was asked
// for); the rows are put in report order once, at the end. Rows made from
// transactions stand after the list rows, in a total order (name, then
// identifier), so one key always has one row.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "CKVReportItem.h"
#include "CKVReportRules.h"
#include "ItemUidIndex.h"
#include "ShortTextTable.h"

class CKVAccount;
class CKVAccountList;
class CKVNamedItem;
class CTransaction;

class CKVReportRowIndex {
 public:
  using Rows = std::vector<std::unique_ptr<CKVReportItem>>;

  CKVReportRowIndex(CKVAccountList* dataSet, const ReportOptions& options);

  // One row per live item of the report type's list, then "<Unassigned>"
  // (categories and classes). Answers the sum of those items' budgets.
  std::int64_t MakeListRows();
  // Counts a share of `transaction`, of `account`, in its row, made from
  // the transaction when there is none yet (the share is left out when a
  // row cannot be allocated). The rows get their members in TakeOrdered,
  // each row's list sized once.
  void AddShare(const CKVReportRules::Share& share, CTransaction* transaction, const CKVAccount* account);
  // The budgets of the deleted items that rows were made for (complete
  // after TakeOrdered).
  std::int64_t DeletedItemBudgets() const { return m_deletedItemBudgets; }
  // True when the category is directly followed in the list by one of its
  // sub-categories.
  bool HasSubCategories(const ItemUid& category) const { return m_parents.count(category) != 0; }
  // The rows in report order; the index is empty afterwards.
  Rows TakeOrdered();

 private:
  static constexpr std::uint32_t kNoRow = 0xFFFFFFFFu;
  struct Entry {
    std::unique_ptr<CKVReportItem> row;
    int rank;
  };
  struct PendingShare {
    std::uint32_t entry;
    std::int64_t amount;
    CTransaction* transaction;
    const CKVAccount* account;
  };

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

  std::int64_t MakePayeeRows();
  void IndexPayeeRows();
  std::int64_t MakeCategoryRows();
  std::int64_t MakeClassRows();
  CKVReportItem* AddRow(CKVReportItem::Kind kind, int rank);
  std::uint32_t LastEntry() const { return static_cast<std::uint32_t>(m_entries.size() - 1); }
  void AddUnassigned();
  void Count(std::uint32_t entry, const CKVReportRules::Share& share, CTransaction* transaction,
             const CKVAccount* account);
  void AddPayeeShare(const CKVReportRules::Share& share, CTransaction* transaction, const CKVAccount* account);
  void LookUpPayee(WaitingPayee& waiting);
  void LookUpWaitingPayees();
  std::uint32_t EntryFor(const CKVReportRules::Share& share);
  std::uint32_t MakeTransactionRow(const CKVReportRules::Share& share);
  void GiveRowsTheirShares();
  void TakeTombstone(const CKVReportRules::Share& share, CKVReportItem& row);
  const CKVNamedItem* FindTombstone(const CKVReportRules::Share& share) const;
  bool ComesBefore(const Entry& a, const Entry& b) const;

  CKVAccountList* m_dataSet;
  ReportOptions m_options;
  std::vector<Entry> m_entries;
  // Shares per entry, apart from the entries so that counting stays in cache.
  std::vector<std::uint32_t> m_shareCounts;
  // Keyed by the folded name; `m_folded` is the text looked up.
  ShortTextTable m_byPayee;
  std::string m_folded;
  // A ring of the payee shares whose slots were asked for, oldest first.
  std::array<WaitingPayee, kPayeesAhead> m_waitingPayees;
  std::size_t m_firstWaiting = 0;
  std::size_t m_waitingCount = 0;
  ItemUidIndex m_byId;
  std::unordered_set<ItemUid, ItemUidHash> m_parents;
  std::uint32_t m_unassigned = kNoRow;
  // In blocks of kPendingBlock, so the list never moves as it grows.
  std::vector<std::vector<PendingShare>> m_pending;
  std::int64_t m_deletedItemBudgets = 0;
};
