// The split view's working copy of the edited item: its ten lines and its
// amount, their sums, Adjust and Clear. The item changes only when the
// sheet is written into it.
#pragma once

#include <cstdint>

#include "model/AmountSum.h"
#include "model/CSplitArray.h"

class EditedItem;

class SplitSheet {
 public:
  static constexpr int kLineCount = CSplitArray::kLineCount;

  void Load(const EditedItem& item);
  void WriteTo(EditedItem& item) const;

  const CSplitLine& Line(int line) const { return lines_[line]; }
  // The item's amount as stored (without sign).
  std::int64_t Total() const { return total_; }
  // The sums as shown: exact, held at the ends of the 64-bit range.
  std::int64_t SplitsTotal() const;
  // Total less the lines' sum; below zero when the lines exceed it.
  std::int64_t Remainder() const;

  // The total becomes the lines' sum. An item stores the magnitude of its
  // amount, so a negative sum is refused, as is one beyond the amount
  // range: false, and the total stays.
  bool Adjust();
  // Total 0; every line without category, class, amount and memo. A
  // line's counterpart link stays for the save to clear up.
  void Clear();

 private:
  AmountSum ExactSplitsTotal() const;

  CSplitArray lines_;
  std::int64_t total_ = 0;
};
