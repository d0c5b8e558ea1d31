// Where the register's rows come from: the account's transactions under a
// filter, in register order, with the balance shown beside each, or the
// account's last find results, or the items of its reconcile.
#pragma once

#include <cstdint>
#include <vector>

class CKVAccount;
class CTransaction;

struct RegisterEntry {
  CTransaction* transaction = nullptr;
  std::int64_t runningBalance = 0;
};

// Running balances only when `withBalances`.
std::vector<RegisterEntry> CollectRegisterRows(const CKVAccount& account, std::uint32_t filter,
                                               bool withBalances);
std::vector<RegisterEntry> CollectFindResults(CKVAccount& account);
// The open transactions dated before the statement's closing date.
std::vector<RegisterEntry> CollectReconcileItems(const CKVAccount& account);
