/*
 * Stands between the rows of an editor and the model's list. Fill takes a snapshot of item
 * pointers, and a row number means a position in that snapshot, resolved by ItemAt. The pointers
 * belong to the model, so a change made to the list elsewhere calls for a new Fill; Delete here
 * keeps both sides in step itself. The list and its items are cast by m_kind, which is fixed at
 * construction. KeepsRowSelected splits the kinds into two families with different checks and
 * messages.
 */
#include "screens/lists/CListEditorSource.h"

#include <cstdio>

#include "model/CKVAccountList.h"
#include "platform/kernel.h"
#include "screens/KVUserMessage.h"
#include "resources/KoravelIds.h"

namespace {

struct EmptyAndWrongIndex {
  ListEditorMessage empty;
  ListEditorMessage wrongIndex;
};

// Serves the kinds that do not keep a row selected. CheckEdit and CheckDelete handle categories
// and currencies before CheckRow is reached, so the default case stands for transaction types.
EmptyAndWrongIndex MessagesOf(ListEditorKind kind) {
  switch (kind) {
    case ListEditorKind::kPayees:
      return {{kNoPayeesTextId, MB_ICONINFORMATION}, {kWrongPayeeIndexTextId, MB_ICONEXCLAMATION}};
    case ListEditorKind::kClasses:
      return {{kNoClassesTextId, MB_ICONQUESTION}, {kWrongClassIndexTextId, MB_ICONEXCLAMATION}};
    default:
      return {{kNoTransactionTypesTextId, MB_ICONINFORMATION},
              {kWrongTransactionTypeIndexTextId, MB_ICONEXCLAMATION}};
  }
}

// A null name becomes an empty text.
std::u16string Wide(const char* text) { return platform::Ansi1252ToUtf16(text != nullptr ? text : ""); }

}  // namespace

CListEditorSource::CListEditorSource(CKVAccountList* dataSet, ListEditorKind kind)
    : m_dataSet(dataSet), m_kind(kind) {}

bool CListEditorSource::KeepsRowSelected() const {
  return m_kind == ListEditorKind::kCategories || m_kind == ListEditorKind::kCurrencies;
}

// Gives null without a data set, and also when a getter leaves its pointer unset; callers that can
// run before a successful Fill must test for it.
CKVItemList* CListEditorSource::List() const {
  if (m_dataSet == nullptr) return nullptr;
  switch (m_kind) {
    case ListEditorKind::kPayees: {
      CKVPayeeList* list = nullptr;
      m_dataSet->GetPayeeList(&list);
      return list;
    }
    case ListEditorKind::kClasses: {
      CClassList* list = nullptr;
      m_dataSet->GetClassList(&list);
      return list;
    }
    case ListEditorKind::kCategories: {
      CKVCategoryList* list = nullptr;
      m_dataSet->GetCategoryList(&list);
      return list;
    }
    case ListEditorKind::kCurrencies: {
      CCurrencyList* list = nullptr;
      m_dataSet->GetCurrencyList(&list);
      return list;
    }
    case ListEditorKind::kTransactionTypes: {
      CTransactionTypeList* list = nullptr;
      m_dataSet->GetTransactionTypeList(&list);
      return list;
    }
  }
  return nullptr;
}

void CListEditorSource::Fill() {
  // Old rows go first, so a missing list leaves no rows instead of stale pointers.
  m_rows.clear();
  if (const CKVItemList* list = List())
    for (CKVItem* item : *list) m_rows.push_back(item);
}

CKVItem* CListEditorSource::ItemAt(int row) const {
  return row >= 0 && row < RowCount() ? m_rows[static_cast<std::size_t>(row)] : nullptr;
}

std::vector<std::u16string> CListEditorSource::RowTexts(int row) const {
  const CKVItem* item = ItemAt(row);
  if (item == nullptr) return {};
  std::vector<std::u16string> texts{Wide(item->GetName())};
  if (m_kind == ListEditorKind::kTransactionTypes) {
    const bool debit = static_cast<const CTransactionTypeItem*>(item)->GetKind() == CTransactionTypeItem::kDebit;
    texts.push_back(KVUserMessage::LoadText(debit ? kWithdrawalTextId : kDepositTextId));
  } else if (m_kind == ListEditorKind::kCurrencies) {
    const auto* currency = static_cast<const CCurrencyItem*>(item);
    char rate[64];
    std::snprintf(rate, sizeof rate, "%2.7lf", currency->GetRate());
    texts.push_back(Wide(rate));
    const auto* currencies = static_cast<const CCurrencyList*>(List());
    // List image 3 marks the base currency, here and in CheckDelete. Other currencies get an empty
    // text, which keeps the row at three columns.
    texts.push_back(currencies->GetListImage(currency) == 3 ? KVUserMessage::LoadText(kBaseTextId) : u"");
  }
  return texts;
}

CategoryRow CListEditorSource::CategoryRowAt(int row) const {
  // The kind is tested before the cast; another kind or a bad row gives a default CategoryRow.
  const auto* category = m_kind == ListEditorKind::kCategories ? static_cast<CKVCategoryItem*>(ItemAt(row)) : nullptr;
  if (category == nullptr) return {};
  return {!category->IsTopLevel(), category->GetIcon(), Wide(category->GetName()).substr(0, kCategoryNameChars)};
}

// The order decides the message: an empty list is reported before a missing selection, and that
// before a row out of range. With three payees, -1 asks for a selection and 3 is a wrong index.
ListEditorMessage CListEditorSource::CheckRow(int row) const {
  const EmptyAndWrongIndex messages = MessagesOf(m_kind);
  if (RowCount() == 0) return messages.empty;
  if (row == -1) return {kSelectItemTextId, MB_ICONINFORMATION};
  if (row < 0 || row >= RowCount()) return messages.wrongIndex;
  // Rows 0 to 6 are refused and row 7 is the first that may be changed, which relies on the
  // built-in types coming first in the list.
  if (m_kind == ListEditorKind::kTransactionTypes && row < kBuiltInTypeCount)
    return {kBuiltInTypeTextId, MB_ICONEXCLAMATION};
  return {};
}

// For the first family, argument is set even when a message is returned, and post is true just
// when there is none. For categories and currencies, an empty list gives neither a message nor
// anything to open, and argument is left untouched on the early returns.
ListEditorMessage CListEditorSource::CheckEdit(int row, LPARAM& argument, bool& post) const {
  post = false;
  if (!KeepsRowSelected()) {
    const ListEditorMessage refusal = CheckRow(row);
    post = !refusal;
    argument = EditArgument(row);
    return refusal;
  }
  if (RowCount() == 0) return {};
  if (row == -1) return {kSelectAnItemTextId, MB_ICONINFORMATION};
  if (ItemAt(row) == nullptr) return {};
  argument = EditArgument(row);
  // An id of 0 means there is no currency to open. For a category the argument is its row, where 0
  // is the valid first row, so that kind is exempt.
  post = argument != 0 || m_kind == ListEditorKind::kCategories;
  return {};
}

LPARAM CListEditorSource::EditArgument(int row) const {
  const CKVItem* item = ItemAt(row);
  if (m_kind == ListEditorKind::kCurrencies && item != nullptr)
    return static_cast<const CCurrencyItem*>(item)->GetId();
  return row;
}

ListEditorMessage CListEditorSource::CheckDelete(int row) const {
  if (!KeepsRowSelected()) return CheckRow(row);
  if (RowCount() == 0) return {kNoItemsTextId, MB_ICONINFORMATION};
  const CKVItem* item = ItemAt(row);
  if (item == nullptr) return {kSelectAnItemTextId, MB_ICONINFORMATION};
  if (m_kind == ListEditorKind::kCategories) {
    const auto* categories = static_cast<const CKVCategoryList*>(List());
    // A category with subcategories is refused, so they are not left without their parent.
    if (categories->GetChildCode(static_cast<const CKVCategoryItem*>(item)->GetUid()) == CKVCategoryList::kYes)
      return {kDeleteParentCategoryTextId, MB_ICONINFORMATION};
    return {};
  }
  const auto* currency = static_cast<const CCurrencyItem*>(item);
  if (static_cast<const CCurrencyList*>(List())->GetListImage(currency) == 3)
    return {kDeleteBaseCurrencyTextId, MB_ICONEXCLAMATION};
  // Moving the accounts to the base currency would turn their balances
  // into other money.
  if (m_dataSet->CountAccountsInCurrency(currency->GetId()) > 0) return {kCurrencyInUseTextId, MB_ICONEXCLAMATION};
  return {};
}

// Does not run CheckDelete; the caller asks it first. The row is erased only after the model's
// Delete has returned 0, so a failed delete leaves rows and list matching.
bool CListEditorSource::Delete(int row) {
  CKVItem* item = ItemAt(row);
  CKVItemList* list = List();
  if (item == nullptr || list == nullptr || list->Delete(item, true) != 0) return false;
  m_rows.erase(m_rows.begin() + row);
  return true;
}

// Rebasing changes rates in the model: with rates 1 and 0.5, making the second the base turns them
// into 2 and 1. The snapshot is not refilled here.
bool CListEditorSource::SetBase(int row) {
  auto* currency = m_kind == ListEditorKind::kCurrencies ? static_cast<CCurrencyItem*>(ItemAt(row)) : nullptr;
  if (currency == nullptr) return false;
  static_cast<CCurrencyList*>(List())->RebaseHomeCurrency(currency);
  return true;
}
