// Withdrawals that move money to other accounts, built for the tests, and
// the check that both sides of each transfer are there. For tests only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "model/CKVAccount.h"
#include "model/CTransaction.h"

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

// The amounts of the account's transfers, sorted: two accounts that hold
// both sides of each transfer between them give the same list.
inline std::vector<std::int64_t> TransferAmounts(const CKVAccount& account) {
  std::vector<std::int64_t> amounts;
  for (const CTransaction* t : account.GetRegister().Live())
    if (!ItemUid::IsZero(t->GetTransferLink())) amounts.push_back(t->GetAmount() < 0 ? -t->GetAmount() : t->GetAmount());
  std::sort(amounts.begin(), amounts.end());
  return amounts;
}
