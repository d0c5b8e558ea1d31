// The monthly budget behind a budget row: the payee of the row's name, or
// the category or class of its identifier, by the budget's By.
#pragma once

#include <cstdint>

class CKVAccountList;
class CKVReportItem;

class RowBudget {
 public:
  // False for "<Unassigned>", a row without a name and a category or class
  // that is no list item: nothing to keep a budget on.
  static bool CanHold(const CKVReportItem& row);
  // 0 when the list or the item is missing.
  static std::int64_t Get(CKVAccountList& dataSet, std::uint8_t by, const CKVReportItem& row);
  // Marks the item modified; a payee typed only on transactions joins the
  // payee list. False when the row holds no budget.
  static bool Set(CKVAccountList& dataSet, std::uint8_t by, const CKVReportItem& row, std::int64_t amount);
};
