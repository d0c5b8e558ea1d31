/*
 * Takes an item's lines and amount as a copy, works on that copy and writes both back together.
 * Each sum is added up afresh as an AmountSum, which may pass the 64-bit range on the way, and is
 * narrowed only when handed out.
 */
#include "screens/accounts/SplitSheet.h"

#include "model/AmountSum.h"
#include "model/ItemUid.h"
#include "screens/accounts/EditedItem.h"

void SplitSheet::Load(const EditedItem& item) {
  item.GetSplits(lines_);
  total_ = item.GetAmount();
}

void SplitSheet::WriteTo(EditedItem& item) const {
  item.SetAmount(total_);
  item.SetSplits(lines_);
}

AmountSum SplitSheet::ExactSplitsTotal() const {
  AmountSum sum;
  for (int line = 0; line < kLineCount; ++line) sum.Add(lines_[line].amount);
  return sum;
}

std::int64_t SplitSheet::SplitsTotal() const { return ExactSplitsTotal().Saturated(); }

// Subtracts before narrowing: a sum already held at the 64-bit end would give a wrong difference.
std::int64_t SplitSheet::Remainder() const { return (AmountSum(total_) - ExactSplitsTotal()).Saturated(); }

bool SplitSheet::Adjust() {
  const AmountSum sum = ExactSplitsTotal();
  // Tested on the exact sum, since narrowing would hide an overflow.
  if (sum.IsNegative() || !sum.IsAmountInRange()) return false;
  total_ = sum.Saturated();
  return true;
}

void SplitSheet::Clear() {
  total_ = 0;
  for (int line = 0; line < kLineCount; ++line) {
    CSplitLine& cleared = lines_[line];
    cleared.category = kNoItemUid;
    cleared.classId = kNoItemUid;
    cleared.amount = 0;
    cleared.memo.clear();
  }
}
