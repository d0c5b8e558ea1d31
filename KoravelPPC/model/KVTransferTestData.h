// Withdrawals that move money to other accounts, built for the model's
// tests. For tests only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "CTransaction.h"

// A withdrawal of `amount` moved whole to the account `to`.
inline CTransaction* NewTransfer(std::int64_t amount, const ItemUid& to) {
  auto* transfer = new CTransaction();
  transfer->SetTypeId(kWithdrawalTypeUid);
  transfer->SetAmount(amount);
  transfer->SetCategoryId(to);
  return transfer;
}

struct TransferTestLine {
  ItemUid category;
  std::int64_t amount;
};

// A withdrawal of `amount` split into `lines`, from the first line on.
inline CTransaction* NewSplitWithdrawal(std::int64_t amount, std::initializer_list<TransferTestLine> lines) {
  auto* split = new CTransaction();
  split->SetTypeId(kWithdrawalTypeUid);
  split->SetAmount(amount);
  split->SetCategoryId(kSplitItemUid);
  CSplitArray parts;
  int index = 0;
  for (const TransferTestLine& line : lines) {
    parts[index].category = line.category;
    parts[index].amount = line.amount;
    ++index;
  }
  split->SetSplits(parts);
  return split;
}
