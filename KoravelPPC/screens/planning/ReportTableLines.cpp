/*
 * Turns a computed report into display lines that the table can draw without going back to the
 * report. Build replaces the whole vector, and the other methods only read it, answering with an
 * index into it. That index, or a pointer from At, holds until the next Build or Clear.
 */
#include "screens/planning/ReportTableLines.h"

#include "model/CKVAccountList.h"
#include "model/CKVReportList.h"
#include "platform/kernel.h"
#include "screens/KVOrdinaryRow.h"
#include "screens/planning/ReportAmountText.h"

void ReportTableLines::Build(const CKVReportList& report, const CKVAccountList* dataSet,
                             bool showDecimal) {
  lines_.clear();
  const int count = report.GetCount(false);
  lines_.reserve(count);
  for (int i = 0; i < count; ++i) {
    const CKVReportItem* row = report.GetRow(i);
    if (row == nullptr) continue;
    ReportTableLine line;
    line.name = platform::Ansi1252ToUtf16(row->GetName());
    line.total = row->GetTotal();
    line.amount = ReportAmountText::Format(line.total, showDecimal);
    line.icon = dataSet != nullptr ? dataSet->GetCategoryIcon(row->GetRowId()) : 0;
    lines_.push_back(std::move(line));
  }
}

const ReportTableLine* ReportTableLines::At(int index) const {
  // An index out of range, such as the -1 of an empty table, gives null.
  return index >= 0 && index < Count() ? &lines_[index] : nullptr;
}

int ReportTableLines::LongestName() const {
  int best = -1;
  for (int i = 0; i < Count(); ++i)
    if (best < 0 || lines_[i].name.size() > lines_[best].name.size()) best = i;
  // Only a strictly longer text replaces the best, so the first of equal lengths wins.
  return best;
}

int ReportTableLines::LongestAmount() const {
  int best = -1;
  for (int i = 0; i < Count(); ++i)
    if (best < 0 || lines_[i].amount.size() > lines_[best].amount.size()) best = i;
  return best;
}

int ReportTableLines::OrdinaryAmount() const {
  KVOrdinaryRow ordinary;
  for (int i = 0; i < Count(); ++i) ordinary.Add(i, lines_[i].amount.size());
  return ordinary.Row();
}
