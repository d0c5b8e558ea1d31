// The lines of the budget list: one per budget row with its name, icon,
// budget over the period, actual amount and their difference, with their
// texts; rebuilt after each sort.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CKVReportList;

struct BudgetLine {
  std::u16string name;
  int icon = 0;
  std::int64_t budget = 0;
  std::int64_t actual = 0;
  std::int64_t difference = 0;
  std::u16string budgetText;
  std::u16string actualText;
  std::u16string differenceText;
  bool holdsBudget = false;  // RowBudget::CanHold
};

class BudgetLines {
 public:
  void Build(const CKVReportList& report, bool showDecimal);
  void Clear() { lines_.clear(); }
  int Count() const { return static_cast<int>(lines_.size()); }
  const BudgetLine* At(int index) const;

 private:
  std::vector<BudgetLine> lines_;
};
