// Re-ordering the rows of a report and handing one row to the details
// screens.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "CKVReportBudgets.h"
#include "CKVReportList.h"
#include "ReportPeriod.h"

namespace {

int Sign(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// total - budget of one row against the other's, worked out in 128 bits,
// where no difference of two amounts overflows.
int CompareDifferences(std::int64_t totalA, std::int64_t budgetA, std::int64_t totalB, std::int64_t budgetB) {
  const __int128 a = static_cast<__int128>(totalA) - budgetA;
  const __int128 b = static_cast<__int128>(totalB) - budgetB;
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

const CKVReportBudgets& CKVReportList::Budgets() const {
  if (!m_budgets || m_budgetsEdits != CKVItem::GetEditCount() || m_budgetsType != m_type) {
    m_budgets.emplace(m_dataSet, m_type);
    m_budgetsEdits = CKVItem::GetEditCount();
    m_budgetsType = m_type;
  }
  return *m_budgets;
}

std::int64_t CKVReportList::GetScaledBudgetTotal() const {
  return ScaleAmountToPeriod(m_datePreset, m_budgetTotal);
}

std::int64_t CKVReportList::GetRowBudget(const CKVReportItem& row, bool scale) const {
  const std::int64_t budget = Budgets().For(row);
  return scale ? ScaleAmountToPeriod(m_datePreset, budget) : budget;
}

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
  std::unordered_map<const CKVReportItem*, std::int64_t> budgets;
  if (criterion != kSortByName && criterion != kSortByTotal) {
    const CKVReportBudgets& lookup = Budgets();
    for (const CKVReportItem* row : rows) budgets[row] = ScaleAmountToPeriod(m_datePreset, lookup.For(*row));
  }
  const auto compare = [&](const CKVReportItem* a, const CKVReportItem* b) {
    switch (criterion) {
      case kSortByName:
        return std::strcmp(a->GetName(), b->GetName());
      case kSortByBudget:
        return Sign(budgets[a], budgets[b]);
      case kSortByTotal:
        return Sign(a->GetTotal(), b->GetTotal());
      default:
        return CompareDifferences(a->GetTotal(), budgets[a], b->GetTotal(), budgets[b]);
    }
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const CKVReportItem* a, const CKVReportItem* b) {
    const int c = compare(a, b);
    return direction != 0 ? c < 0 : c > 0;
  });
  PutRows(rows);
  return 0;
}
