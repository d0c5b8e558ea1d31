// Invariants of accounts and their registers, checked by the model's tests
// after every step. For tests only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"

// An exact sum as a balance shows it: held at the ends of the 64-bit range.
inline std::int64_t HeldAtTheEnds(__int128 sum) {
  constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kBottom = std::numeric_limits<std::int64_t>::min();
  return sum > kTop ? kTop : sum < kBottom ? kBottom : static_cast<std::int64_t>(sum);
}

// Stored balances equal the recomputed ones, summed exactly and held at
// the ends; the register is in its sort order; live items come before the
// tombstones with exact counts; no transaction stands in both the
// register and the deleted list.
inline void CheckAccount(CKVAccount& account, const std::string& step) {
  SCOPED_TRACE(step + " / " + account.GetName());
  __int128 current = account.GetOpeningBalance();
  __int128 cleared = current;
  const CTransaction* previous = nullptr;
  std::set<const CTransaction*> seen;
  for (const CTransaction* t : account.GetRegister().Live()) {
    if (previous != nullptr) {
      EXPECT_LE(account.CompareTransactions(account.GetSortKey(), account.IsSortAscending(), previous, t), 0)
          << "register order at " << t->GetName();
    }
    previous = t;
    seen.insert(t);
    if (t->IsVoid()) continue;
    current += t->GetSignedAmount();
    if (t->IsClearedOrReconciled()) cleared += t->GetSignedAmount();
  }
  EXPECT_EQ(account.GetCurrentBalance(), HeldAtTheEnds(current));
  EXPECT_EQ(account.GetClearedBalance(), HeldAtTheEnds(cleared));
  for (CKVTxnList* list : {&account.GetRegister(), &account.GetDeletedTransactions()}) {
    int live = 0;
    int tombstones = 0;
    for (const CTransaction* t : list->All()) {
      if (t->IsDeleted()) {
        ++tombstones;
      } else {
        EXPECT_EQ(tombstones, 0) << "a live item after a tombstone";
      }
      live += t->IsDeleted() ? 0 : 1;
    }
    EXPECT_EQ(list->GetCount(), live);
    EXPECT_EQ(static_cast<int>(list->GetNodeCount()), live + tombstones);
    EXPECT_EQ(static_cast<int>(list->GetTombstoneCount()), tombstones);
  }
  EXPECT_EQ(account.GetRegister().GetTombstoneCount(), 0u) << "deleted transactions leave the register";
  for (const CTransaction* t : account.GetDeletedTransactions().All()) {
    EXPECT_TRUE(t->IsDeleted());
    EXPECT_EQ(seen.count(t), 0u) << "in both lists: " << t->GetName();
  }
}

// The other side of a transfer, or null.
inline const CTransaction* Counterpart(CKVAccountList& data, const ItemUid& accountId, const ItemUid& id) {
  const CKVAccount* other = data.FindAccountByUid(accountId);
  return other != nullptr ? other->FindTransaction(id) : nullptr;
}

// Every transfer link and split-line counterpart points back, with
// opposite directions and the right split index.
inline void CheckTransferLinks(CKVAccountList& data, const std::string& step) {
  SCOPED_TRACE(step);
  int count = 0;
  data.GetAccountCount(&count);
  for (int a = 0; a < count; ++a) {
    CKVAccount* account = data.GetAccount(a);
    for (const CTransaction* t : account->GetRegister().Live()) {
      if (!ItemUid::IsZero(t->GetTransferLink())) {
        const CTransaction* c = Counterpart(data, t->GetCategoryId(), t->GetTransferLink());
        if (c == nullptr) {
          ADD_FAILURE() << "dangling transfer link of " << t->GetName() << " in " << account->GetName();
          continue;
        }
        if (t->GetSplitIndex() != CTransaction::kNoSplitIndex) {
          if (!c->IsSplit()) {
            ADD_FAILURE() << "split-line counterpart without its split transaction: " << t->GetName();
            continue;
          }
          const int line = t->GetSplitIndex();
          EXPECT_EQ(c->GetSplitCategoryId(line), account->GetId());
          EXPECT_EQ(c->GetSplitTransferLink(line), t->GetId());
        } else {
          EXPECT_EQ(c->GetTransferLink(), t->GetId()) << t->GetName();
          EXPECT_EQ(c->GetCategoryId(), account->GetId());
          EXPECT_EQ(c->GetSplitIndex(), CTransaction::kNoSplitIndex);
        }
        EXPECT_NE(c->IsDebitType(), t->IsDebitType()) << "directions of " << t->GetName();
      }
      if (!t->IsSplit()) continue;
      for (int line = 0; line < CSplitArray::kLineCount; ++line) {
        const ItemUid& link = t->GetSplitTransferLink(line);
        if (ItemUid::IsZero(link)) continue;
        const CTransaction* c = Counterpart(data, t->GetSplitCategoryId(line), link);
        if (c == nullptr) {
          ADD_FAILURE() << "dangling split line " << line << " of " << t->GetName();
          continue;
        }
        EXPECT_EQ(c->GetTransferLink(), t->GetId());
        EXPECT_EQ(c->GetSplitIndex(), line);
        EXPECT_NE(c->IsDebitType(), t->IsDebitType());
      }
    }
  }
}

inline void CheckDataSet(CKVAccountList& data, const std::string& step) {
  int count = 0;
  data.GetAccountCount(&count);
  for (int a = 0; a < count; ++a) CheckAccount(*data.GetAccount(a), step);
  CheckTransferLinks(data, step);
}
