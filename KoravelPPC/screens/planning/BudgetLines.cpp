/*
 * Turns a computed report into display lines, so that the list can paint without asking the report
 * again. Build takes a snapshot; a later change to the report shows only after another Build.
 */
#include "screens/planning/BudgetLines.h"

#include "model/CKVAccountList.h"
#include "model/CKVReportList.h"
#include "model/RowBudget.h"
#include "platform/kernel.h"
#include "screens/planning/ReportAmountText.h"

// Pointers handed out by At go stale here, since the vector is refilled.
void BudgetLines::Build(const CKVReportList& report, bool showDecimal) {
  lines_.clear();
  const CKVAccountList* dataSet = report.GetDataSet();
  const int count = report.GetCount(false);
  lines_.reserve(count);
  for (int i = 0; i < count; ++i) {
    const CKVReportItem* row = report.GetRow(i);
    // A skipped row closes up the list, so a line's index can be lower than its report row's.
    if (row == nullptr) continue;
    BudgetLine line;
    line.name = platform::Ansi1252ToUtf16(row->GetName());
    line.icon = dataSet != nullptr ? dataSet->GetCategoryIcon(row->GetRowId()) : 0;
    line.budget = report.GetRowBudget(*row, true);
    line.actual = row->GetTotal();
    line.difference = report.GetRowDifference(*row);
    line.budgetText = ReportAmountText::Format(line.budget, showDecimal);
    line.actualText = ReportAmountText::Format(line.actual, showDecimal);
    line.differenceText = ReportAmountText::Format(line.difference, showDecimal);
    line.holdsBudget = RowBudget::CanHold(*row);
    lines_.push_back(std::move(line));
  }
}

// Gives null for an index outside the list, -1 included.
const BudgetLine* BudgetLines::At(int index) const {
  return index >= 0 && index < Count() ? &lines_[index] : nullptr;
}

