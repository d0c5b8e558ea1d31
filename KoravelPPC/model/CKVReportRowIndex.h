// The rows of a report while it is computed: one per list item, the
// "<Unassigned>" row, and rows made from transactions whose key no list
// item has. The parts of the walk find each amount's list row through a
// hash table (payees by their case-folded text); the rows are put in
// report order once, at the end. Rows made from transactions stand after
// the list rows, in a total order (name, then identifier), so one key
// always has one row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "AmountSum.h"
#include "CKVReportItem.h"
#include "CKVReportRules.h"
#include "CKVReportWalkPart.h"
#include "ItemUidIndex.h"
#include "ShortTextTable.h"

class CKVAccount;
class CKVAccountList;
class CKVNamedItem;
class CKVPayeeItem;
class CTransaction;
class WorkerThreads;

class CKVReportRowIndex {
 public:
  using Rows = std::vector<std::unique_ptr<CKVReportItem>>;

  CKVReportRowIndex(CKVAccountList* dataSet, const ReportOptions& options);

  // One row per live item of the report type's list, then "<Unassigned>"
  // (categories and classes). Answers the sum of those items' budgets.
  AmountSum MakeListRows();
  // While parts walk: a category or class identifier's list row (the
  // "<Unassigned>" row for zero), else CKVReportWalkPart::kUnplaced.
  std::uint32_t FindListRow(const ItemUid& id) const;
  // While parts walk: the payee rows by their folded names.
  const ShortTextTable& PayeeRows() const { return m_byPayee; }
  // The rows of the list items and "<Unassigned>", made or waiting.
  std::size_t RowCount() const { return m_listRowCount; }
  // Makes the payee rows that MakeListRows left waiting (their names are
  // in the table already). May run while parts walk, on the thread that
  // frees rows: the parts read none of what it writes.
  void MakeWaitingRows();
  // A walked part's unplaced shares find their rows, made from the
  // transaction where there is none yet (the share is left out when a row
  // cannot be allocated). Parts are placed in walk order.
  void Place(CKVReportWalkPart& part);
  // The budgets of the deleted items that rows were made for (complete
  // after TakeOrdered).
  const AmountSum& DeletedItemBudgets() const { return m_deletedItemBudgets; }
  // True when the category is directly followed in the list by one of its
  // sub-categories.
  bool HasSubCategories(const ItemUid& category) const { return m_parents.count(category) != 0; }
  // The rows in report order, given the members of the placed parts; the
  // index is empty afterwards. The members fill the rows on up to
  // `threads` of the workers, with `layOutNow` at once, else when one
  // row's members are first read (the rows then hold the workers).
  Rows TakeOrdered(std::vector<CKVReportWalkPart>& parts, const std::shared_ptr<WorkerThreads>& workers,
                   std::size_t threads, bool layOutNow);

 private:
  static constexpr std::uint32_t kNoRow = CKVReportWalkPart::kLeftOut;
  struct Entry {
    std::unique_ptr<CKVReportItem> row;
    int rank;
  };

  static constexpr std::size_t kPayeesAhead = 16;

  // The payee list's names folded, one after the other, and their hashes.
  struct FoldedPayees {
    std::string texts;
    std::vector<std::size_t> ends;
    std::vector<std::uint64_t> hashes;
  };

  AmountSum MakePayeeRows();
  static bool IsInOrder(const FoldedPayees& folded);
  void IndexPayees(const FoldedPayees& folded);
  AmountSum MakeCategoryRows();
  AmountSum MakeClassRows();
  CKVReportItem* AddRow(CKVReportItem::Kind kind, int rank);
  std::uint32_t LastEntry() const { return static_cast<std::uint32_t>(m_entries.size() - 1); }
  void AddUnassigned();
  std::uint32_t EntryFor(const CKVReportRules::Share& share);
  std::uint32_t MakeTransactionRow(const CKVReportRules::Share& share);
  void GiveRowsTheirShares(std::vector<CKVReportWalkPart>& parts, const std::shared_ptr<WorkerThreads>& workers,
                           std::size_t threads, bool layOutNow);
  // `out` becomes the `members` members.
  static void LayOutMembers(const std::vector<CKVReportWalkPart::WalkedShares>& shares,
                            const std::vector<std::size_t>& firsts, std::size_t members,
                            CKVReportItem::MemberList& out, WorkerThreads& workers, std::size_t threads);
  void TakeTombstone(const CKVReportRules::Share& share, CKVReportItem& row);
  const CKVNamedItem* FindTombstone(const CKVReportRules::Share& share) const;
  bool InReportOrder() const;
  bool ComesBefore(const Entry& a, const Entry& b) const;

  CKVAccountList* m_dataSet;
  ReportOptions m_options;
  // A null row where one could not be allocated (payees: the parts have
  // the row's number already).
  std::vector<Entry> m_entries;
  std::vector<const CKVPayeeItem*> m_waitingPayees;
  std::size_t m_listRowCount = 0;
  bool m_payeeListInOrder = false;
  // Keyed by the folded name; `m_folded` is the text looked up.
  ShortTextTable m_byPayee;
  std::string m_folded;
  ItemUidIndex m_byId;
  std::unordered_set<ItemUid, ItemUidHash> m_parents;
  std::uint32_t m_unassigned = kNoRow;
  AmountSum m_deletedItemBudgets;
};
