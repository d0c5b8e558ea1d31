// The rows of a report while it is computed: one per list item, the
// "<Unassigned>" row, and rows made from transactions whose key no list
// item has. Each amount finds its row through a map; the rows are put in
// report order once, at the end. Rows made from transactions stand after
// the list rows, in a total order (name, then identifier), so one key
// always has one row.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "CKVReportItem.h"
#include "CKVReportRules.h"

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
  // The row a share is counted in, made from the transaction when there is
  // none yet; null when a row cannot be allocated.
  CKVReportItem* RowFor(const CKVReportRules::Share& share);
  // The budgets of the deleted items that rows were made for.
  std::int64_t DeletedItemBudgets() const { return m_deletedItemBudgets; }
  // True when the category is directly followed in the list by one of its
  // sub-categories.
  bool HasSubCategories(const ItemUid& category) const { return m_parents.count(category) != 0; }
  // The rows in report order; the index is empty afterwards.
  Rows TakeOrdered();

 private:
  struct NoCaseLess {
    bool operator()(const char* a, const char* b) const;
  };
  struct Entry {
    std::unique_ptr<CKVReportItem> row;
    int rank;
  };

  std::int64_t MakePayeeRows();
  std::int64_t MakeCategoryRows();
  std::int64_t MakeClassRows();
  CKVReportItem* AddRow(CKVReportItem::Kind kind, int rank);
  void AddUnassigned();
  CKVReportItem* MakeTransactionRow(const CKVReportRules::Share& share);
  void TakeTombstone(const CKVReportRules::Share& share, CKVReportItem& row);
  const CKVNamedItem* FindTombstone(const CKVReportRules::Share& share) const;
  bool ComesBefore(const Entry& a, const Entry& b) const;

  CKVAccountList* m_dataSet;
  ReportOptions m_options;
  std::vector<Entry> m_entries;
  std::map<const char*, CKVReportItem*, NoCaseLess> m_byPayee;
  std::unordered_map<ItemUid, CKVReportItem*, ItemUidHash> m_byId;
  std::unordered_set<ItemUid, ItemUidHash> m_parents;
  CKVReportItem* m_unassigned = nullptr;
  std::int64_t m_deletedItemBudgets = 0;
};
