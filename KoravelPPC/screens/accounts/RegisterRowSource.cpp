#include "screens/accounts/RegisterRowSource.h"

#include "model/CKVAccount.h"

std::vector<RegisterEntry> CollectRegisterRows(const CKVAccount& account, std::uint32_t filter,
                                               bool withBalances) {
  std::vector<RegisterEntry> rows;
  rows.reserve(account.GetTransactionCount(filter));
  for (CTransaction* t : account.GetRegister().Live())
    if (t->MatchesFilter(filter)) rows.push_back({t, 0});
  if (withBalances)
    for (std::size_t i = 0; i < rows.size(); ++i)
      rows[i].runningBalance = account.GetRunningBalance(filter, static_cast<int>(i));
  return rows;
}

std::vector<RegisterEntry> CollectFindResults(CKVAccount& account) {
  std::vector<RegisterEntry> rows;
  for (CTransaction* t : account.GetFindResults().Live()) rows.push_back({t, 0});
  return rows;
}
