#include "CKVReportBudgets.h"

#include "CKVAccountList.h"
#include "CKVReportItem.h"
#include "platform/kernel.h"

bool CKVReportBudgets::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return platform::CompareNoCase1252(a.c_str(), b.c_str()) < 0;
}

CKVReportBudgets::CKVReportBudgets(CKVAccountList* dataSet, std::uint8_t type) : m_type(type) {
  if (dataSet == nullptr) return;
  CKVPayeeList* payees = nullptr;
  CKVCategoryList* categories = nullptr;
  CClassList* classes = nullptr;
  if (type == ReportOptions::kByPayee && dataSet->GetPayeeList(&payees) == 0) {
    for (CKVItem* item : *payees)
      m_byName.emplace(item->GetName(), static_cast<CKVPayeeItem*>(item)->GetBudget());
  } else if (type == ReportOptions::kByCategory && dataSet->GetCategoryList(&categories) == 0) {
    for (CKVItem* item : *categories) {
      auto* category = static_cast<CKVCategoryItem*>(item);
      m_byId.emplace(category->GetUid(), category->GetBudget());
    }
    m_unassigned = categories->GetBudget(kNoItemUid);
  } else if (type == ReportOptions::kByClass && dataSet->GetClassList(&classes) == 0) {
    for (CKVItem* item : *classes) {
      auto* itemClass = static_cast<CClassItem*>(item);
      m_byId.emplace(itemClass->GetUid(), itemClass->GetBudget());
    }
    m_unassigned = classes->GetBudget(kNoItemUid);
  }
}

std::int64_t CKVReportBudgets::For(const CKVReportItem& row) const {
  if (m_type == ReportOptions::kByPayee) {
    const auto found = m_byName.find(row.GetName());
    return found != m_byName.end() ? found->second : 0;
  }
  if (ItemUid::IsZero(row.GetRowId())) return m_unassigned;
  const auto found = m_byId.find(row.GetRowId());
  return found != m_byId.end() ? found->second : 0;
}
