// Transactions built for the tests. For tests only.
#pragma once

#include <cstdint>

#include "finlet/PalmDateTime.h"
#include "model/CKVAccount.h"
#include "model/CTransaction.h"

// A withdrawal (a negative amount) or a deposit, put into the account's
// register, which owns it.
inline CTransaction* AddTestTransaction(CKVAccount& account, PalmDateTime date, std::int64_t amount,
                                        const char* payee, const ItemUid& category) {
  auto* t = new CTransaction();
  t->SetDate(date);
  t->SetTypeId(amount < 0 ? kWithdrawalTypeUid : kDepositTypeUid);
  t->SetAmount(amount < 0 ? -amount : amount);
  t->SetPayee(payee);
  t->SetCategoryId(category);
  account.InsertTransaction(t);
  return t;
}
