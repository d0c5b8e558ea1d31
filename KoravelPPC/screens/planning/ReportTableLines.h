// The lines of the report table: one per report row, with the row's name,
// its amount text and its category icon, rebuilt after each sort.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CKVAccountList;
class CKVReportList;

struct ReportTableLine {
  std::u16string name;
  std::u16string amount;
  std::int64_t total = 0;
  int icon = 0;
};

class ReportTableLines {
 public:
  void Build(const CKVReportList& report, const CKVAccountList* dataSet, bool showDecimal);
  void Clear() { lines_.clear(); }
  int Count() const { return static_cast<int>(lines_.size()); }
  const ReportTableLine* At(int index) const;
  // The index of the line with the longest name and amount text, -1 without lines.
  int LongestName() const;
  int LongestAmount() const;
  // The line of the ordinary amount text by its length (KVOrdinaryRow).
  int OrdinaryAmount() const;

 private:
  std::vector<ReportTableLine> lines_;
};
