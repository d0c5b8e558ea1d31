#include "screens/accounts/SplitSheet.h"

#include "model/Amounts.h"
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

std::int64_t SplitSheet::SplitsTotal() const {
  std::int64_t sum = 0;
  for (int line = 0; line < kLineCount; ++line) sum = AddAmounts(sum, lines_[line].amount);
  return sum;
}

std::int64_t SplitSheet::Remainder() const { return SubtractAmounts(total_, SplitsTotal()); }

bool SplitSheet::Adjust() {
  const std::int64_t sum = SplitsTotal();
  if (sum < 0 || !IsAmountInRange(sum)) return false;
  total_ = sum;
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
