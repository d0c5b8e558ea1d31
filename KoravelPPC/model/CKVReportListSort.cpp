// Re-ordering the rows of a report and handing one row to the details
// screens.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "CKVReportBudgets.h"
#include "CKVReportList.h"
#include "ReportPeriod.h"

namespace {

// Compares with < and > instead of subtracting, since a difference cut down to int could change
// its sign.
template <typename Value>
int Sign(const Value& a, const Value& b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

// Rebuilds the cache after an edit or a change of type. The reference points into m_budgets, so
// Compute, which resets it, ends its life.
const CKVReportBudgets& CKVReportList::Budgets() const {
  if (!m_budgets || m_budgetsEdits != CKVItem::GetEditCount() || m_budgetsType != m_type) {
    m_budgets.emplace(m_dataSet, m_type);
    m_budgetsEdits = CKVItem::GetEditCount();
    m_budgetsType = m_type;
  }
  return *m_budgets;
}

AmountSum CKVReportList::ExactScaledBudgetTotal() const {
  return m_budgetTotal.Times(MonthsInPeriod(m_datePreset));
}

std::int64_t CKVReportList::GetScaledBudgetTotal() const {
  return ExactScaledBudgetTotal().Saturated();
}

// Subtracts before holding the result in range; two sums already held could give a wrong
// difference.
std::int64_t CKVReportList::GetBudgetDifferenceTotal() const {
  return (m_total - ExactScaledBudgetTotal()).Saturated();
}

AmountSum CKVReportList::ExactRowDifference(const CKVReportItem& row) const {
  return row.GetExactTotal() - AmountSum(Budgets().For(row)).Times(MonthsInPeriod(m_datePreset));
}

std::int64_t CKVReportList::GetRowBudget(const CKVReportItem& row, bool scale) const {
  const std::int64_t budget = Budgets().For(row);
  return scale ? ScaleAmountToPeriod(m_datePreset, budget) : budget;
}

// Hands the row pointers to the caller, who must put them back or delete them; the list is left
// empty.
std::vector<CKVReportItem*> CKVReportList::TakeRows() {
  std::vector<CKVReportItem*> rows;
  for (CKVItem* item : *this) rows.push_back(static_cast<CKVReportItem*>(item));
  RemoveAll(true, false);
  return rows;
}

void CKVReportList::PutRows(const std::vector<CKVReportItem*>& rows) {
  for (CKVReportItem* row : rows) Add(row);
}

int CKVReportList::Sort(int criterion, int direction) {
  if (criterion < kSortByName || criterion > kSortByDifference) return 1;
  // Sub-category names start with spaces, so strcmp would part them from their parent. Compute
  // restores the tree order and frees the old rows, so pointers to them die here.
  if (m_type == ReportOptions::kByCategory && criterion == kSortByName) {
    Compute();
    if (direction == 0) {
      std::vector<CKVReportItem*> rows = TakeRows();
      std::reverse(rows.begin(), rows.end());
      PutRows(rows);
    }
    return 0;
  }
  std::vector<CKVReportItem*> rows = TakeRows();
  // Budgets over the period and differences, exact.
  std::unordered_map<const CKVReportItem*, AmountSum> budgets;
  // The map gets a value for each row before the sort, so operator[] in compare adds nothing.
  if (criterion != kSortByName && criterion != kSortByTotal) {
    const CKVReportBudgets& lookup = Budgets();
    const int months = MonthsInPeriod(m_datePreset);
    for (const CKVReportItem* row : rows) {
      const AmountSum budget = AmountSum(lookup.For(*row)).Times(months);
      budgets[row] = criterion == kSortByBudget ? budget : row->GetExactTotal() - budget;
    }
  }
  const auto compare = [&](const CKVReportItem* a, const CKVReportItem* b) {
    switch (criterion) {
      case kSortByName:
        return std::strcmp(a->GetName(), b->GetName());
      case kSortByTotal:
        return Sign(a->GetExactTotal(), b->GetExactTotal());
      default:  // the budgets or the differences
        return Sign(budgets[a], budgets[b]);
    }
  };
  // Descending swaps the test rather than reversing the result, so equal rows keep their order
  // both ways.
  std::stable_sort(rows.begin(), rows.end(), [&](const CKVReportItem* a, const CKVReportItem* b) {
    const int c = compare(a, b);
    return direction != 0 ? c < 0 : c > 0;
  });
  PutRows(rows);
  return 0;
}
