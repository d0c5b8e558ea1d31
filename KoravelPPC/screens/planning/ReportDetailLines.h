// The lines of a details list of a report or budget row: one per
// transaction that still belongs to the row, with its status, date, type or
// check number, payee or category and its share of the row's total, so
// that the lines add up to the total. Built in one pass and kept in an array.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/AmountSum.h"

class CKVAccountList;
class CKVReportItem;

struct ReportDetailLine {
  std::u16string date;
  std::u16string number;  // check number of a numbered type, else the type's name
  std::u16string name;    // category text (payee rows) or payee
  std::u16string amount;
  std::int64_t share = 0;
  int statusIcon = 1;     // status-icon cell
  int categoryIcon = 0;   // strip icon of the category (payee rows)
  int position = 0;       // among the row's collected transactions
};

class ReportDetailLines {
 public:
  // Status-icon cells.
  static constexpr int kUnclearedIcon = 1;
  static constexpr int kClearedIcon = 2;
  static constexpr int kReconciledIcon = 4;
  static constexpr int kVoidIcon = 5;
  static constexpr int kDownloadedIcon = 6;

  struct Options {
    bool byPayee = true;  // names show the category; else the payee
    bool showDecimal = true;
    bool showYear = true;
  };

  void Build(const CKVReportItem& row, CKVAccountList* dataSet, const Options& options);
  void Clear();

  int Count() const { return static_cast<int>(lines_.size()); }
  const ReportDetailLine* At(int index) const;
  const std::vector<ReportDetailLine>& Lines() const { return lines_; }
  std::int64_t Total() const { return total_.Saturated(); }

  // The index of the longest text of each column, -1 without lines: the
  // widths are measured on those alone; and of the amount of the ordinary
  // length (KVOrdinaryRow).
  struct Longest {
    int date = -1, number = -1, name = -1, amount = -1;
    int ordinaryAmount = -1;
  };
  Longest LongestTexts() const;

 private:
  std::vector<ReportDetailLine> lines_;
  AmountSum total_;
};
