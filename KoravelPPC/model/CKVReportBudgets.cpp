/*
 * Loads the budgets of one list, chosen by the report type, into a map and then answers each
 * report row from it. The constructor fills either the name map or the identifier map, and For
 * picks the map by the same stored type. A missing data set or a list that cannot be had leaves
 * the maps empty, so rows get 0.
 */
#include "CKVReportBudgets.h"

#include "CKVAccountList.h"
#include "CKVReportItem.h"
#include "platform/kernel.h"

bool CKVReportBudgets::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return platform::CompareNoCase1252(a.c_str(), b.c_str()) < 0;
}

namespace {

// Every item, tombstones after the live ones: the rows of a deleted item
// that transactions still name keep its budget, and a live item wins a
// name or identifier it shares with one.
template <class Item, class List, class Visit>
void ForEveryItem(const List& list, Visit visit) {
  for (auto it = list.BeginIncludingDeleted(); it != list.end(); ++it) visit(*static_cast<Item*>(*it));
}

}  // namespace

CKVReportBudgets::CKVReportBudgets(CKVAccountList* dataSet, std::uint8_t type) : m_type(type) {
  if (dataSet == nullptr) return;
  CKVPayeeList* payees = nullptr;
  CKVCategoryList* categories = nullptr;
  CClassList* classes = nullptr;
  if (type == ReportOptions::kByPayee && dataSet->GetPayeeList(&payees) == 0) {
    ForEveryItem<CKVPayeeItem>(*payees, [this](const CKVPayeeItem& payee) {
      // emplace keeps the first entry: with "Shop" at 100 and then "SHOP" at 50, both names find
      // 100.
      m_byName.emplace(payee.GetName(), payee.GetBudget());
    });
  } else if (type == ReportOptions::kByCategory && dataSet->GetCategoryList(&categories) == 0) {
    ForEveryItem<CKVCategoryItem>(*categories, [this](const CKVCategoryItem& category) {
      m_byId.emplace(category.GetUid(), category.GetBudget());
    });
    // Kept apart from the map, since it belongs to no item.
    m_unassigned = categories->GetBudget(kNoItemUid);
  } else if (type == ReportOptions::kByClass && dataSet->GetClassList(&classes) == 0) {
    ForEveryItem<CClassItem>(*classes, [this](const CClassItem& itemClass) {
      m_byId.emplace(itemClass.GetUid(), itemClass.GetBudget());
    });
    m_unassigned = classes->GetBudget(kNoItemUid);
  }
}

std::int64_t CKVReportBudgets::For(const CKVReportItem& row) const {
  if (m_type == ReportOptions::kByPayee) {
    const auto found = m_byName.find(row.GetName());
    return found != m_byName.end() ? found->second : 0;
  }
  // Tested before the map, so a zero identifier always gets the unassigned budget.
  if (ItemUid::IsZero(row.GetRowId())) return m_unassigned;
  const auto found = m_byId.find(row.GetRowId());
  return found != m_byId.end() ? found->second : 0;
}
