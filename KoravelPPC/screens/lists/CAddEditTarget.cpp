/*
 * Reads and saves what an add or edit form works on: a payee, class, category, currency,
 * transaction type or an account's find text. Item() turns the kind and argument into the list
 * item afresh on each call, and the getters read from it, falling back to neutral values when
 * there is none. Save() prepares the name, refuses blank names and vanished items, then hands over
 * to the saver for the kind. A saver returns 0 on success or the id of the text that explains the
 * refusal, and it refuses before it changes an item or adds one.
 */
#include "screens/lists/CAddEditTarget.h"

#include <cstring>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/KVText.h"
#include "platform/kernel.h"
#include "resources/KoravelIds.h"

namespace {

// Stored form of "no icon" in a 16-bit field. Icon() shows it to callers as -1, and SaveCategory()
// turns a negative icon back into it.
constexpr std::uint16_t kNoIcon = 65535;

bool IsBlank(const std::string& name) { return name.empty(); }

// Fetches a list through the data set's out-parameter getter, whose result code is ignored. With
// no data set the result is null, and the callers below use the list unchecked, so they must test
// m_dataSet first.
template <class List>
List* ListOf(CKVAccountList* dataSet, int (CKVAccountList::*getter)(List**)) {
  List* list = nullptr;
  if (dataSet != nullptr) (dataSet->*getter)(&list);
  return list;
}

CKVPayeeList* Payees(CKVAccountList* d) { return ListOf(d, &CKVAccountList::GetPayeeList); }
CClassList* Classes(CKVAccountList* d) { return ListOf(d, &CKVAccountList::GetClassList); }
CCurrencyList* Currencies(CKVAccountList* d) { return ListOf(d, &CKVAccountList::GetCurrencyList); }
CKVCategoryList* Categories(CKVAccountList* d) { return ListOf(d, &CKVAccountList::GetCategoryList); }
CTransactionTypeList* Types(CKVAccountList* d) { return ListOf(d, &CKVAccountList::GetTransactionTypeList); }

}  // namespace

CAddEditTarget::CAddEditTarget(CKVAccountList* dataSet, AddEditKind kind, AddEditMode mode,
                               int argument, CKVAccount* account)
    : m_dataSet(dataSet), m_kind(kind), m_mode(mode), m_argument(argument), m_account(account) {}

// The argument is a position for payees, classes, categories and types, but an id for currencies.
// Null when adding or finding, so callers must expect it.
CKVItem* CAddEditTarget::Item() const {
  if (m_mode != kAddEditEdit || m_dataSet == nullptr) return nullptr;
  switch (m_kind) {
    case kAddEditPayee: return Payees(m_dataSet)->GetAt(m_argument);
    case kAddEditClass: return Classes(m_dataSet)->GetAt(m_argument);
    case kAddEditCategory: return Categories(m_dataSet)->GetAt(m_argument);
    // Built-in types yield null even though they exist, which is how Save() comes to refuse
    // editing them.
    case kAddEditTransactionType:
      return m_argument >= kBuiltInTypeCount ? Types(m_dataSet)->GetAt(m_argument) : nullptr;
    // The range is tested before the cast because narrowing to eight bits would wrap: 257 would
    // become 1 and find another currency.
    case kAddEditCurrency:
      return m_argument > 0 && m_argument <= CCurrencyList::kMaxId
                 ? Currencies(m_dataSet)->FindById(static_cast<std::uint8_t>(m_argument))
                 : nullptr;
    case kAddEditFind: return nullptr;
  }
  return nullptr;
}

std::string CAddEditTarget::Name() const {
  const CKVItem* item = Item();
  return item != nullptr ? item->GetName() : "";
}

// The kind is tested before the cast, since Item() returns the base type and static_cast checks
// nothing. The 0.0 given for no currency is a rate SaveCurrency() refuses.
double CAddEditTarget::Rate() const {
  const auto* currency = m_kind == kAddEditCurrency ? static_cast<CCurrencyItem*>(Item()) : nullptr;
  return currency != nullptr ? currency->GetRate() : 0.0;
}

ItemUid CAddEditTarget::Parent() const {
  const auto* category = m_kind == kAddEditCategory ? static_cast<CKVCategoryItem*>(Item()) : nullptr;
  return category != nullptr ? category->GetParent() : kNoItemUid;
}

std::int32_t CAddEditTarget::Icon() const {
  const auto* category = m_kind == kAddEditCategory ? static_cast<CKVCategoryItem*>(Item()) : nullptr;
  return category != nullptr && category->GetIcon() != kNoIcon ? category->GetIcon() : -1;
}

// Also false for a built-in type and while adding, because Item() is null in both cases.
bool CAddEditTarget::IsDebitType() const {
  const auto* type = m_kind == kAddEditTransactionType ? static_cast<CTransactionTypeItem*>(Item()) : nullptr;
  return type != nullptr && type->GetKind() == CTransactionTypeItem::kDebit;
}

// Lets an edited item keep its own name: the savers skip the duplicate lookup when this is true,
// as that lookup would find the item itself. False when adding, so a new name is always looked up.
bool CAddEditTarget::NameUnchanged(const std::string& name) const {
  const CKVItem* item = Item();
  if (item == nullptr) return false;
  // Currency symbols are case-sensitive: "usd" beside "USD" is a new symbol.
  if (m_kind == kAddEditCurrency) return name == item->GetName();
  // The typed name is first brought to its stored form, so both sides are compared alike. A change
  // of case alone, "Shop" to "SHOP", counts as unchanged.
  return platform::CompareNoCase1252(CKVNamedItem::StoredName(name.c_str()).c_str(), item->GetName()) == 0;
}

UINT CAddEditTarget::Save(const AddEditInput& given) {
  AddEditInput input = given;
  // Find text keeps its outer blanks, so a search for a single space passes the blank test below;
  // other names of only blanks become empty and are refused.
  if (m_kind != kAddEditFind) input.name = TrimBlanks(input.name.c_str());
  // Cut before the duplicate check, so that the check sees the name that will be stored.
  if (m_kind == kAddEditTransactionType) input.name = input.name.substr(0, kTypeNameChars);
  if (IsBlank(input.name)) return kInvalidNameTextId;
  // Handled ahead of the data set test because find text needs only the account.
  if (m_kind == kAddEditFind) return SaveFind(input);
  if (m_dataSet == nullptr) return kItemGoneTextId;
  // Past this point an edit has an item, which the savers rely on when they dereference Item()
  // without a test.
  if (m_mode == kAddEditEdit && Item() == nullptr)
    return m_kind == kAddEditTransactionType && m_argument < kBuiltInTypeCount ? kBuiltInTypeTextId
                                                                               : kItemGoneTextId;
  switch (m_kind) {
    case kAddEditPayee: return SavePayee(input);
    case kAddEditClass: return SaveClass(input);
    case kAddEditCurrency: return SaveCurrency(input);
    case kAddEditCategory: return SaveCategory(input);
    case kAddEditTransactionType: return SaveTransactionType(input);
    case kAddEditFind: break;
  }
  return kItemGoneTextId;
}

UINT CAddEditTarget::SavePayee(const AddEditInput& input) {
  CKVPayeeList* payees = Payees(m_dataSet);
  if (!NameUnchanged(input.name) && payees->FindByName(input.name.c_str()) != nullptr)
    return kPayeeExistsTextId;
  if (m_mode == kAddEditAdd) {
    payees->AddSorted(new CKVPayeeItem(input.name.c_str()));
  } else {
    static_cast<CKVPayeeItem*>(Item())->SetName(input.name.c_str());
  }
  return 0;
}

UINT CAddEditTarget::SaveClass(const AddEditInput& input) {
  CClassList* classes = Classes(m_dataSet);
  if (!NameUnchanged(input.name) && classes->FindByName(input.name.c_str()) != nullptr)
    return kClassExistsTextId;
  if (m_mode == kAddEditAdd) {
    classes->AddSorted(new CClassItem(input.name.c_str()));
  } else {
    static_cast<CClassItem*>(Item())->SetName(input.name.c_str());
  }
  return 0;
}

UINT CAddEditTarget::SaveCurrency(const AddEditInput& input) {
  CCurrencyList* currencies = Currencies(m_dataSet);
  // Written as a negated comparison so that NaN is refused along with zero and negative rates.
  if (!(input.rate > 0.0)) return kRateAboveZeroTextId;
  if (!NameUnchanged(input.name) && currencies->NameExists(input.name.c_str()) != 0)
    return kCurrencyExistsTextId;
  if (m_mode == kAddEditEdit) {
    auto* currency = static_cast<CCurrencyItem*>(Item());
    // Such a currency can be renamed but must stay at rate 1.0. Returning before SetName keeps a
    // refused save from changing the name alone.
    if (currencies->GetListImage(currency) == 3 && input.rate != 1.0) return kBaseRateTextId;
    currency->SetName(input.name.c_str());
    currency->SetRate(input.rate);
    return 0;
  }
  // An id of 0 means none is free. It is tested before the new item is allocated, so the refusal
  // leaves nothing to release.
  const std::uint8_t id = currencies->GetFreeId();
  if (id == 0) return kNoFreeCurrencyIdTextId;
  auto* currency = new CCurrencyItem();
  currency->SetId(id);
  currency->SetName(input.name.c_str());
  currency->SetRate(input.rate);
  currencies->Add(currency);
  return 0;
}

// CanTakeParent() alone decides; the tests after it only choose the message. An item named as its
// own parent is reported first, then one that has children of its own, and what remains is
// reported as gone.
UINT CAddEditTarget::CheckCategoryParent(const AddEditInput& input) const {
  const CKVCategoryList* categories = Categories(m_dataSet);
  const auto* item = static_cast<const CKVCategoryItem*>(Item());
  if (categories->CanTakeParent(item, input.parent)) return 0;
  if (item != nullptr && item->GetUid() == input.parent) return kOwnParentTextId;
  if (item != nullptr && categories->GetChildCode(item->GetUid()) == CKVCategoryList::kYes)
    return kParentDemotedTextId;
  return kItemGoneTextId;
}

UINT CAddEditTarget::SaveCategory(const AddEditInput& input) {
  CKVCategoryList* categories = Categories(m_dataSet);
  if (input.name.find(':') != std::string::npos) return kCategoryColonTextId;
  if (const UINT refusal = CheckCategoryParent(input)) return refusal;
  const auto* item = static_cast<const CKVCategoryItem*>(Item());
  // Names need to be unique only under the same parent. Comparing pointers lets an edited category
  // keep its name, while in add mode item is null and any match refuses.
  const CKVCategoryItem* sibling = categories->FindNamedUnder(input.parent, input.name.c_str());
  if (sibling != nullptr && sibling != item) return kCategoryExistsTextId;
  const std::uint16_t icon = input.icon < 0 ? kNoIcon : static_cast<std::uint16_t>(input.icon);
  if (m_mode == kAddEditAdd) {
    // A zero parent uid means no parent, so the constructor without one is used.
    auto* category = ItemUid::IsZero(input.parent) ? new CKVCategoryItem(input.name.c_str())
                                                   : new CKVCategoryItem(input.name.c_str(), input.parent);
    category->SetIcon(icon);
    categories->AddSorted(category);
    return 0;
  }
  auto* category = static_cast<CKVCategoryItem*>(Item());
  category->SetName(input.name.c_str());
  category->SetIcon(icon);
  category->SetParentUid(input.parent);
  // Runs last, once name and parent are set. Sorting can move items while m_argument is a
  // position, so the item has to be fetched before this.
  categories->Sort();
  return 0;
}

UINT CAddEditTarget::SaveTransactionType(const AddEditInput& input) {
  CTransactionTypeList* types = Types(m_dataSet);
  // Only fills the lookup's out parameter; the result code is what counts.
  ItemUid existing;
  if (!NameUnchanged(input.name) && types->FindIdByName(input.name.c_str(), &existing) != 0)
    return kTransactionTypeExistsTextId;
  // An edit changes the name only; input.debit is used just for a new type.
  if (m_mode == kAddEditEdit) {
    static_cast<CTransactionTypeItem*>(Item())->SetName(input.name.c_str());
    return 0;
  }
  // SetDebit gives the new type its identifier, with clean flag bits.
  auto* type = new CTransactionTypeItem();
  type->SetName(input.name.c_str());
  type->SetDebit(input.debit);
  // Added after SetDebit so the type already has its identifier when it enters the list.
  types->Add(type);
  return 0;
}

// Stores at most kFindTextBytes bytes of the text. Without an account nothing is stored and the
// result is still 0.
UINT CAddEditTarget::SaveFind(const AddEditInput& input) {
  if (m_account != nullptr) m_account->SetFindText(input.name.substr(0, kFindTextBytes).c_str());
  return 0;
}
