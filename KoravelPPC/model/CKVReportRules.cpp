/*
 * Turns one transaction into the shares it adds to a report's rows. The constructor copies the
 * account identifiers and exchange rates into lookup tables. Distribute then reads only those
 * tables and the transaction: it converts to the home currency first and tests the sign
 * afterwards. Outside payee reports, split transactions go through DistributeSplit, which makes a
 * share per counted line and one for the remainder.
 */
#include "CKVReportRules.h"

#include <vector>

#include "AmountSum.h"
#include "Amounts.h"
#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "CTransaction.h"

CKVReportRules::CKVReportRules(CKVAccountList* dataSet, const ReportOptions& options) : m_options(options) {
  if (dataSet == nullptr) return;
  for (CKVItem* item : *dataSet) m_accountIds.insert(static_cast<CKVAccount*>(item)->GetId());
  CCurrencyList* currencies = nullptr;
  // When the currency list cannot be had, the account identifiers stay loaded and every rate stays
  // zero, so amounts pass through unconverted.
  if (dataSet->GetCurrencyList(&currencies) != 0) return;
  m_homeCurrency = currencies->GetHomeCurrencyId();
  // Backwards, so that of two currencies with one identifier the first
  // counts, as a look-up by identifier finds it.
  std::vector<CCurrencyItem*> items;
  for (CKVItem* item : *currencies) items.push_back(static_cast<CCurrencyItem*>(item));
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    m_rates[(*it)->GetId()] = ExactRate((*it)->GetId() == m_homeCurrency ? 0.0 : (*it)->GetRate());
}

std::int64_t CKVReportRules::ToHomeCurrency(const CKVAccount& account, std::int64_t amount) const {
  const ExactRate& rate = m_rates[account.GetCurrencyId()];
  return rate.IsZero() ? amount : rate.Apply(amount);
}

// Zero is neither income nor expense, so it passes only when all amounts are wanted.
bool CKVReportRules::PassesSignFilter(std::int64_t amount) const {
  switch (m_options.signFilter) {
    case ReportOptions::kIncomes:
      return amount > 0;
    case ReportOptions::kExpenses:
      return amount < 0;
    default:
      return true;
  }
}

bool CKVReportRules::IsAccountId(const ItemUid& id) const {
  return !ItemUid::IsZero(id) && m_accountIds.count(id) != 0;
}

// Any type but class yields the category; Distribute does not ask for a key in payee reports.
const ItemUid& CKVReportRules::KeyOf(const CTransaction& t) const {
  return m_options.type == ReportOptions::kByClass ? t.GetClassId() : t.GetCategoryId();
}

const ItemUid& CKVReportRules::LineKeyOf(const CTransaction& t, int line) const {
  return m_options.type == ReportOptions::kByClass ? t.GetSplitClassId(line) : t.GetSplitCategoryId(line);
}

int CKVReportRules::Distribute(const CKVAccount& account, const CTransaction& t, Shares& out,
                               std::int64_t& reportAmount) const {
  // Set before any early return, so a transaction that yields no share adds nothing to the total.
  reportAmount = 0;
  if (m_options.type != ReportOptions::kByPayee && t.IsSplit()) return DistributeSplit(account, t, out, reportAmount);
  const bool filtered = m_options.signFilter != ReportOptions::kAllAmounts;
  if (filtered && !m_options.accountSelected && IsAccountId(t.GetCategoryId())) return 0;
  const std::int64_t amount = ToHomeCurrency(account, t.GetSignedAmount());
  if (!PassesSignFilter(amount)) return 0;
  const bool byPayee = m_options.type == ReportOptions::kByPayee;
  // The share borrows the payee text from the transaction, which must outlive it.
  out[0] = Share{byPayee ? kNoItemUid : KeyOf(t), byPayee ? t.GetName() : nullptr, AmountSum(amount)};
  reportAmount = amount;
  return 1;
}

// Each used line counts under its own category or class; what the lines
// leave of the whole amount counts as unassigned, whatever its sign.
int CKVReportRules::DistributeSplit(const CKVAccount& account, const CTransaction& t, Shares& out,
                                    std::int64_t& reportAmount) const {
  const bool skipTransferLines = m_options.signFilter != ReportOptions::kAllAmounts && m_options.accountSelected;
  int count = 0;
  AmountSum added;
  for (int line = 0; line < CSplitArray::kLineCount; ++line) {
    if (!t.IsSplitLineUsed(line)) continue;
    if (skipTransferLines && IsAccountId(t.GetSplitCategoryId(line))) continue;
    const std::int64_t amount = ToHomeCurrency(account, t.GetSplitSignedAmount(line));
    if (!PassesSignFilter(amount)) continue;
    out[count++] = Share{LineKeyOf(t, line), nullptr, AmountSum(amount)};
    added.Add(amount);
  }
  const std::int64_t whole = ToHomeCurrency(account, t.GetSignedAmount());
  // Without a filter, a whole of 100 with lines of 60 and 30 leaves 10. Lines are converted one by
  // one, so rounding differences land here too, and the shares always add up to reportAmount.
  const AmountSum rest = AmountSum(whole) - added;
  if (!rest.IsZero()) out[count++] = Share{kNoItemUid, nullptr, rest};
  reportAmount = whole;
  return count;
}
