/*
 * Reads and writes the budget of one report row by choosing the list from `by` and then the item
 * the row stands for. Payees are found by name, categories and classes by row identifier. A `by`
 * that is neither payee nor category is treated as class.
 */
#include "model/RowBudget.h"

#include "model/CClassList.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryList.h"
#include "model/CKVPayeeList.h"
#include "model/CKVReportItem.h"
#include "model/CKVReportRules.h"

bool RowBudget::CanHold(const CKVReportItem& row) {
  if (row.GetName()[0] == '\0') return false;
  switch (row.GetKind()) {
    case CKVReportItem::kListRow:
      return true;
    case CKVReportItem::kTransactionRow:
      return row.GetType() == ReportOptions::kByPayee;  // a payee typed on a transaction only
    default:
      return false;
  }
}

// Makes no CanHold check, unlike Set, and a result of 0 does not tell an empty budget from a
// missing list.
std::int64_t RowBudget::Get(CKVAccountList& dataSet, std::uint8_t by, const CKVReportItem& row) {
  if (by == ReportOptions::kByPayee) {
    CKVPayeeList* payees = nullptr;
    dataSet.GetPayeeList(&payees);
    return payees != nullptr ? payees->GetBudgetAmount(row.GetName()) : 0;
  }
  if (by == ReportOptions::kByCategory) {
    CKVCategoryList* categories = nullptr;
    dataSet.GetCategoryList(&categories);
    return categories != nullptr ? categories->GetBudget(row.GetRowId()) : 0;
  }
  CClassList* classes = nullptr;
  dataSet.GetClassList(&classes);
  return classes != nullptr ? classes->GetBudget(row.GetRowId()) : 0;
}

bool RowBudget::Set(CKVAccountList& dataSet, std::uint8_t by, const CKVReportItem& row, std::int64_t amount) {
  // Has to come before the payee list is touched: setting a budget adds a payee that is not listed
  // yet, so an empty name would become one.
  if (!CanHold(row)) return false;
  if (by == ReportOptions::kByPayee) {
    CKVPayeeList* payees = nullptr;
    dataSet.GetPayeeList(&payees);
    return payees != nullptr && payees->SetBudgetAmount(row.GetName(), amount) == 0;
  }
  if (by == ReportOptions::kByCategory) {
    CKVCategoryList* categories = nullptr;
    dataSet.GetCategoryList(&categories);
    return categories != nullptr && categories->SetBudget(row.GetRowId(), amount) == 0;
  }
  CClassList* classes = nullptr;
  dataSet.GetClassList(&classes);
  return classes != nullptr && classes->SetBudget(row.GetRowId(), amount) == 0;
}
