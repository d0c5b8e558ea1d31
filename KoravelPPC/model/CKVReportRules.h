// What one transaction adds to a report: the amounts it contributes and the
// row each belongs under, in the home currency, under the report's type,
// sign filter and account choice. The engine builds its rows with it and a
// row recomputes its total with it, so both always agree.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "AmountSum.h"
#include "CSplitArray.h"
#include "ExactRate.h"
#include "ItemUid.h"

class CKVAccount;
class CKVAccountList;
class CTransaction;

// The report options that decide the contributions.
struct ReportOptions {
  enum Type : std::uint8_t { kByPayee = 0, kByCategory = 1, kByClass = 2 };
  enum SignFilter : std::uint8_t { kAllAmounts = 0, kIncomes = 1, kExpenses = 2 };

  std::uint8_t type = kByPayee;
  std::uint8_t signFilter = kAllAmounts;
  bool accountSelected = false;
};

class CKVReportRules {
 public:
  // One contribution: the amount and what it is counted under, a payee
  // text (payee reports) or a category or class identifier, zero for the
  // "<Unassigned>" row. Exact: what a split's lines leave may lie beyond
  // the 64-bit range.
  struct Share {
    ItemUid id;
    const char* payee;
    AmountSum amount;
  };
  // Ten split lines and the rest of a split transaction.
  using Shares = std::array<Share, CSplitArray::kLineCount + 1>;

  // `dataSet` may be null: amounts then stay unconverted and no identifier
  // is taken for an account's. The rates and the account identifiers are
  // read here, once; afterwards the rules read nothing of the data set, so
  // several threads may each use rules of their own.
  CKVReportRules(CKVAccountList* dataSet, const ReportOptions& options);

  // Fills `out` with the shares of `t`, a transaction of `account`, and
  // answers how many; `reportAmount` gets what it adds to the report total.
  int Distribute(const CKVAccount& account, const CTransaction& t, Shares& out, std::int64_t& reportAmount) const;

  std::int64_t ToHomeCurrency(const CKVAccount& account, std::int64_t amount) const;
  bool PassesSignFilter(std::int64_t amount) const;
  bool IsAccountId(const ItemUid& id) const;
  const ReportOptions& GetOptions() const { return m_options; }

 private:
  int DistributeSplit(const CKVAccount& account, const CTransaction& t, Shares& out,
                      std::int64_t& reportAmount) const;
  const ItemUid& KeyOf(const CTransaction& t) const;
  const ItemUid& LineKeyOf(const CTransaction& t, int line) const;

  ReportOptions m_options;
  std::uint8_t m_homeCurrency = 0;
  // By currency identifier; 0 where amounts stay as they are (the home
  // currency, a currency not in the list or one without a rate).
  std::array<ExactRate, 256> m_rates{};
  std::unordered_set<ItemUid, ItemUidHash> m_accountIds;
};
