// The rows of the scheduled transactions list: the live scheduled items in
// the list's own order (finished series purged first), each with its payee,
// frequency name and amount. Row i stands for live item i, the index the
// transaction editor is given.
#pragma once

#include <string>
#include <vector>

class CScheduledItem;
class CScheduledList;

class ScheduledRows {
 public:
  struct Row {
    std::u16string payee;
    std::u16string frequency;  // empty for a code without a name
    std::u16string amount;
  };

  // Purges the finished items and reads the others; false without a list.
  bool Fill(CScheduledList* list);
  int Count() const { return static_cast<int>(rows_.size()); }
  const Row& At(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  // Deletes the row's item, kept as a tombstone; true when it went.
  bool Delete(int row);

  static std::u16string FrequencyName(int code);
  static std::u16string PayeeText(const CScheduledItem& item);
  static std::u16string AmountText(const CScheduledItem& item);

 private:
  static Row RowOf(const CScheduledItem& item);

  CScheduledList* list_ = nullptr;
  std::vector<Row> rows_;
};
