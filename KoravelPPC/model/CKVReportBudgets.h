// The monthly budgets of report rows, read from the payee, category or
// class list in one pass so that many rows can be looked up cheaply.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "CKVReportRules.h"

class CKVAccountList;
class CKVReportItem;

class CKVReportBudgets {
 public:
  CKVReportBudgets(CKVAccountList* dataSet, std::uint8_t type);

  // Payee rows by name (the first payee of that name without regard to
  // case), category and class rows by identifier, deleted items included;
  // the zero identifier has the list's own budget of transactions without
  // category or class. 0 for a row of no list item.
  std::int64_t For(const CKVReportItem& row) const;

 private:
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  std::uint8_t m_type;
  std::map<std::string, std::int64_t, NoCaseLess> m_byName;
  std::unordered_map<ItemUid, std::int64_t, ItemUidHash> m_byId;
  std::int64_t m_unassigned = 0;
};
