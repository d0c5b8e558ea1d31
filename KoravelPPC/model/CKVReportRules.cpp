#include "CKVReportRules.h"

#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "CTransaction.h"

CKVReportRules::CKVReportRules(CKVAccountList* dataSet, const ReportOptions& options)
    : m_dataSet(dataSet), m_options(options) {
  CCurrencyList* currencies = nullptr;
  if (m_dataSet != nullptr && m_dataSet->GetCurrencyList(&currencies) == 0)
    m_homeCurrency = currencies->GetHomeCurrencyId();
}

std::int64_t CKVReportRules::ToHomeCurrency(const CKVAccount& account, std::int64_t amount) const {
  if (m_dataSet == nullptr || account.GetCurrencyId() == m_homeCurrency) return amount;
  return m_dataSet->ConvertToHomeCurrency(amount, account.GetCurrencyId());
}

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

bool CKVReportRules::IsAccountId(const ItemUid& id) {
  if (m_dataSet == nullptr || ItemUid::IsZero(id)) return false;
  auto found = m_accountIds.find(id);
  if (found == m_accountIds.end())
    found = m_accountIds.emplace(id, m_dataSet->FindAccountByUid(id) != nullptr).first;
  return found->second;
}

const ItemUid& CKVReportRules::KeyOf(const CTransaction& t) const {
  return m_options.type == ReportOptions::kByClass ? t.GetClassId() : t.GetCategoryId();
}

const ItemUid& CKVReportRules::LineKeyOf(const CTransaction& t, int line) const {
  return m_options.type == ReportOptions::kByClass ? t.GetSplitClassId(line) : t.GetSplitCategoryId(line);
}

int CKVReportRules::Distribute(const CKVAccount& account, const CTransaction& t, Shares& out,
                               std::int64_t& reportAmount) {
  reportAmount = 0;
  if (m_options.type != ReportOptions::kByPayee && t.IsSplit()) return DistributeSplit(account, t, out, reportAmount);
  const bool filtered = m_options.signFilter != ReportOptions::kAllAmounts;
  if (filtered && !m_options.accountSelected && IsAccountId(t.GetCategoryId())) return 0;
  const std::int64_t amount = ToHomeCurrency(account, t.GetSignedAmount());
  if (!PassesSignFilter(amount)) return 0;
  const bool byPayee = m_options.type == ReportOptions::kByPayee;
  out[0] = Share{byPayee ? kNoItemUid : KeyOf(t), byPayee ? t.GetName() : nullptr, amount};
  reportAmount = amount;
  return 1;
}

// Each used line counts under its own category or class; what the lines
// leave of the whole amount counts as unassigned, whatever its sign.
int CKVReportRules::DistributeSplit(const CKVAccount& account, const CTransaction& t, Shares& out,
                                    std::int64_t& reportAmount) {
  const bool skipTransferLines = m_options.signFilter != ReportOptions::kAllAmounts && m_options.accountSelected;
  int count = 0;
  std::int64_t added = 0;
  for (int line = 0; line < CSplitArray::kLineCount; ++line) {
    if (!t.IsSplitLineUsed(line)) continue;
    if (skipTransferLines && IsAccountId(t.GetSplitCategoryId(line))) continue;
    const std::int64_t amount = ToHomeCurrency(account, t.GetSplitSignedAmount(line));
    if (!PassesSignFilter(amount)) continue;
    out[count++] = Share{LineKeyOf(t, line), nullptr, amount};
    added += amount;
  }
  const std::int64_t whole = ToHomeCurrency(account, t.GetSignedAmount());
  if (added != whole) out[count++] = Share{kNoItemUid, nullptr, whole - added};
  reportAmount = whole;
  return count;
}
