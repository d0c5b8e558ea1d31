/*
 * Copies the account's row lists into plain vectors, keeping the order in which the account yields
 * them. The entries point at the transactions without owning them, so a vector must not outlive
 * what it points at.
 */
#include "screens/accounts/RegisterRowSource.h"

#include "model/CKVAccount.h"

std::vector<RegisterEntry> CollectRegisterRows(const CKVAccount& account, std::uint32_t filter,
                                               bool withBalances) {
  const CKVRegisterRows& source = account.GetRegisterRows(filter);
  std::vector<RegisterEntry> rows;
  rows.reserve(static_cast<std::size_t>(source.GetCount()));
  // Without balances the entry holds 0, which a reader cannot tell from a true balance of zero.
  for (const CKVRegisterRows::Row& row : source) rows.push_back({row.transaction, withBalances ? row.runningBalance : 0});
  return rows;
}

std::vector<RegisterEntry> CollectFindResults(CKVAccount& account) {
  std::vector<RegisterEntry> rows;
  for (CTransaction* t : account.GetFindResults().Live()) rows.push_back({t, 0});
  return rows;
}

std::vector<RegisterEntry> CollectReconcileItems(const CKVAccount& account) {
  const CKVRegisterRows& source = account.GetReconcileRows();
  std::vector<RegisterEntry> rows;
  rows.reserve(static_cast<std::size_t>(source.GetCount()));
  for (const CKVRegisterRows::Row& row : source) rows.push_back({row.transaction, 0});
  return rows;
}
