/*
 * Holds the accounts together with their shared payee, category, class, currency and schedule
 * lists, and answers lookups that cross between them. An ItemUid may name an account, a category
 * or the split marker, so the category methods try each kind in turn, and text typed by the user
 * is resolved back to an id the same way. Balances are brought into the home currency through the
 * currency list before they are summed. Posting a scheduled item creates a transaction in its
 * account and then advances the schedule. The current account is kept as an index, so code that
 * reorders the list has to recompute it.
 */
#include "CKVAccountList.h"

#include <cstring>
#include <new>
#include <vector>

#include "AmountSum.h"
#include "Amounts.h"
#include "CUpcomingTxnList.h"
#include "ExactRate.h"
#include "KVText.h"
#include "platform/kernel.h"

CKVAccountList::CKVAccountList() = default;

CKVAccountList::~CKVAccountList() {
  RemoveAll(true, true);
}

int CKVAccountList::GetAccountCount(int* count) const {
  if (count != nullptr) *count = GetCount(false);
  return 0;
}

// An index with no account returns 1 and leaves the current selection as it was.
int CKVAccountList::SetCurrentAccountIndex(int index) {
  if (GetAccount(index) == nullptr) return 1;
  m_currentAccount = index;
  return 0;
}

// The loop ends at the first null from GetAccount, which serves as the end-of-list mark here and
// in the similar loops below.
CKVAccount* CKVAccountList::FindAccountByUid(const ItemUid& id) const {
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i)
    if (account->GetId() == id) return account;
  return nullptr;
}

CKVAccount* CKVAccountList::FindAccountByTransactionUid(const ItemUid& id) const {
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i)
    if (account->FindTransaction(id) != nullptr) return account;
  return nullptr;
}

int CKVAccountList::GetAccountIndexByTransactionUid(const ItemUid& id) const {
  const CKVAccount* account = FindAccountByTransactionUid(id);
  return account != nullptr ? IndexOf(account) : -1;
}

// Blanks are trimmed from the candidate name and case is ignored, so "cash " clashes with an
// account called "Cash". Passing the account being edited as except keeps it from clashing with
// itself.
bool CKVAccountList::AccountNameExists(const char* name, const CKVAccount* except) const {
  if (name == nullptr) return false;
  const std::string trimmed = TrimBlanks(name);
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i)
    if (account != except && platform::CompareNoCase1252(account->GetName(), trimmed.c_str()) == 0) return true;
  return false;
}

// Bank id and account number must both match exactly, case included; the same number at another
// bank is no conflict.
bool CKVAccountList::IsOnlineAccountInUse(const char* bankId, const char* accountNumber,
                                          const CKVAccount* except) const {
  if (bankId == nullptr || accountNumber == nullptr) return false;
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i)
    if (account != except && std::strcmp(account->GetBankId(), bankId) == 0 &&
        std::strcmp(account->GetAccountNumber(), accountNumber) == 0)
      return true;
  return false;
}

std::string CKVAccountList::GetAccountName(const ItemUid& id) const {
  const CKVAccount* account = FindAccountByUid(id);
  return account != nullptr ? account->GetName() : "";
}

std::string CKVAccountList::GetAccountLabel(const ItemUid& id) const {
  const CKVAccount* account = FindAccountByUid(id);
  return account != nullptr ? account->GetLabel() : "[]";
}

// Accepts a bare name or a bracketed label. An unmatched name still returns 0, so callers must
// look for kNoItemUid in out to detect it; 1 is returned just for null text.
int CKVAccountList::FindAccountUidByLabel(const char* text, ItemUid* out) const {
  if (out != nullptr) *out = kNoItemUid;
  if (text == nullptr) return 1;
  std::string name = text;
  if (text[0] == '[') {
    name = text + 1;
    // "[Cash]" has become "Cash]" by now, and cutting at the bracket found at position 4 leaves
    // "Cash". With no closing bracket, find gives npos and the whole remainder is kept.
    name = name.substr(0, name.find(']'));
  }
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i) {
    if (name == account->GetName()) {
      if (out != nullptr) *out = account->GetId();
      break;
    }
  }
  return 0;
}

// A zero id is a valid "no category" and succeeds with empty text and icon 0. An id that matches
// nothing also gives empty text and icon 0, but returns 1.
int CKVAccountList::GetCategoryText(const ItemUid& id, std::string& text, std::uint16_t* icon) const {
  std::uint16_t found = 0;
  int result = 0;
  text.clear();
  if (ItemUid::IsZero(id)) {
    if (icon != nullptr) *icon = 0;
    return 0;
  }
  if (id == kSplitItemUid) {
    text = kSplitText;
    found = kSplitIcon;
  } else if (const CKVAccount* account = FindAccountByUid(id)) {
    text = account->GetName();
    found = account->GetIcon();
  } else if (const CKVCategoryItem* category = m_categories.FindByUid(id)) {
    text = category->GetFullName(m_categories);
    found = category->GetIcon();
  } else {
    result = 1;
  }
  if (icon != nullptr) *icon = found;
  return result;
}

// Runs GetCategoryText first for the icon and the result code, then replaces the text with the
// account's label or the category's own name. Zero, split and unknown ids keep what that call
// produced.
int CKVAccountList::GetCategoryLabel(const ItemUid& id, std::string& text, std::uint16_t* icon) const {
  const int result = GetCategoryText(id, text, icon);
  if (result != 0 || ItemUid::IsZero(id) || id == kSplitItemUid) return result;
  if (const CKVAccount* account = FindAccountByUid(id)) text = account->GetLabel();
  else text = m_categories.GetNameByUid(id);
  return 0;
}

std::uint16_t CKVAccountList::GetCategoryIcon(const ItemUid& id) const {
  if (ItemUid::IsZero(id)) return 0;
  if (const CKVCategoryItem* category = m_categories.FindByUid(id)) return category->GetIcon();
  if (const CKVAccount* account = FindAccountByUid(id)) return account->GetIcon();
  return id == kSplitItemUid ? kSplitIcon : 0;
}

int CKVAccountList::ParseCategoryText(const char* text, ItemUid* out) {
  if (out != nullptr) *out = kNoItemUid;
  if (text == nullptr) return 1;
  // Without out there is nowhere to store an id, so it stops before the category list could be
  // changed.
  if (out == nullptr || text[0] == '\0') return 0;
  if (std::strcmp(text, kSplitText) == 0) {
    *out = kSplitItemUid;
    return 0;
  }
  // Bracketed text is looked up among accounts alone, so an unknown "[Name]" gives kNoItemUid and
  // adds no category.
  if (text[0] == '[') return FindAccountUidByLabel(text, out);
  m_categories.FindOrAddByText(out, text, true);
  return 0;
}

std::int64_t CKVAccountList::ConvertAmount(std::int64_t amount, double rate) {
  return ExactRate(rate).Apply(amount);
}

std::int64_t CKVAccountList::ConvertToHomeCurrency(std::int64_t amount, std::uint8_t currencyId) const {
  if (currencyId == m_currencies.GetHomeCurrencyId()) return amount;
  const CCurrencyItem* currency = m_currencies.FindById(currencyId);
  // An unknown currency or a rate of 0 returns the amount unconverted.
  if (currency == nullptr || currency->GetRate() == 0.0) return amount;
  return ConvertAmount(amount, currency->GetRate());
}

std::int64_t CKVAccountList::GetTotalBalance(int kind) const {
  AmountSum total;
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i) {
    if (!account->IsInTotal()) continue;
    std::int64_t balance = account->GetBalanceByKind(kind);
    // A rate of 0 counts nothing here, unlike a single conversion.
    if (account->GetCurrencyId() != m_currencies.GetHomeCurrencyId())
      if (const CCurrencyItem* currency = m_currencies.FindById(account->GetCurrencyId()))
        balance = ConvertAmount(balance, currency->GetRate());
    total.Add(balance);
  }
  return total.Saturated();
}

// Changes just the currency id on the matching accounts; no amount is converted here.
int CKVAccountList::ResetAccountCurrency(std::uint8_t currencyId) {
  const std::uint8_t home = m_currencies.GetHomeCurrencyId();
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i)
    if (account->GetCurrencyId() == currencyId) account->SetCurrencyId(home);
  return 0;
}

int CKVAccountList::CountAccountsInCurrency(std::uint8_t currencyId) const {
  int count = 0;
  for (CKVItem* item : *this)
    if (static_cast<const CKVAccount*>(item)->GetCurrencyId() == currencyId) ++count;
  return count;
}

// Hands out a pointer to the list's own member, as the getters below do, so the caller must not
// delete it or keep it beyond this object's lifetime.
int CKVAccountList::GetPayeeList(CKVPayeeList** out) {
  if (out == nullptr) return 1;
  *out = &m_payees;
  return 0;
}

int CKVAccountList::GetCategoryList(CKVCategoryList** out) {
  if (out == nullptr) return 1;
  *out = &m_categories;
  return 0;
}

int CKVAccountList::GetClassList(CClassList** out) {
  if (out == nullptr) return 1;
  *out = &m_classes;
  return 0;
}

int CKVAccountList::GetCurrencyList(CCurrencyList** out) {
  if (out == nullptr) return 1;
  *out = &m_currencies;
  return 0;
}

int CKVAccountList::GetTransactionTypeList(CTransactionTypeList** out) {
  if (out == nullptr) return 1;
  *out = &m_transactionTypes;
  return 0;
}

int CKVAccountList::GetScheduledList(CScheduledList** out) {
  if (out == nullptr) return 1;
  *out = &m_scheduled;
  return 0;
}

int CKVAccountList::GetPayeeLookUpList(CKVPayeeLookUpList** out) {
  if (out == nullptr) return 1;
  *out = &m_payeeLookUps;
  return 0;
}

int CKVAccountList::GetAccountTypeCount(int* count) {
  if (count != nullptr) *count = 8;
  return 0;
}

// The bound of 8 must agree with GetAccountTypeCount and with the size of kAccountTypes.
int CKVAccountList::GetAccountTypeInfo(int index, AccountTypeInfo* out) {
  if (index < 0 || index >= 8 || out == nullptr) return 1;
  *out = kAccountTypes[index];
  return 0;
}

int CKVAccountList::PostScheduledTransaction(CUpcomingTransItem* occurrence) {
  CScheduledItem* item = occurrence != nullptr ? occurrence->GetScheduledItem() : nullptr;
  if (item == nullptr) return 1;
  CKVAccount* account = FindAccountByUid(item->GetAccount());
  if (account == nullptr) return 1;
  auto* transaction = new (std::nothrow) CTransaction(item->GetRecord(), occurrence->GetDueDate());
  if (transaction == nullptr) return 1;
  const bool numbered = transaction->HasNumberedType();
  const std::uint32_t number = account->GetLastCheckNumber() + 1;
  // The number is set before the transaction joins the account. With a last number of 104 it gets
  // 105.
  if (numbered) transaction->SetCheckNumber(number);
  if (account->AddTransaction(transaction) != 0) {
    // A refused transaction still belongs to this method, so it is freed here.
    delete transaction;
    return 1;
  }
  // Stored after the add has succeeded, so a failed posting doesn't use up a check number.
  if (numbered) account->SetLastCheckNumber(number);
  // Advancing comes last because the failure returns above must leave the occurrence due.
  m_scheduled.AdvanceAfterPosting(occurrence);
  return 0;
}

// Moves the schedule on exactly as posting does, but creates no transaction.
int CKVAccountList::SkipScheduledTransaction(CUpcomingTransItem* occurrence) {
  m_scheduled.AdvanceAfterPosting(occurrence);
  return 0;
}

// Updates a payee that already exists; an unknown name is ignored and still returns 0.
int CKVAccountList::MemorizePayee(const CTransaction* transaction) {
  if (transaction == nullptr) return 1;
  if (CKVPayeeItem* payee = m_payees.FindByName(transaction->GetName())) payee->Memorize(*transaction);
  return 0;
}

// Key 0 orders by name and then balance, key 1 by balance and then name. Other keys make all
// accounts equal. Descending order negates the tie-break as well.
int CKVAccountList::CompareAccounts(int key, bool ascending, const CKVAccount* a, const CKVAccount* b) {
  if (key != 0 && key != 1) return 0;
  const int byName = platform::CompareNoCase1252(a->GetName(), b->GetName());
  const int nameOrder = byName < 0 ? -1 : byName > 0 ? 1 : 0;
  const std::int64_t x = a->GetCurrentBalance();
  const std::int64_t y = b->GetCurrentBalance();
  const int balanceOrder = x < y ? -1 : x > y ? 1 : 0;
  const int first = key == 0 ? nameOrder : balanceOrder;
  const int order = first != 0 ? first : (key == 0 ? balanceOrder : nameOrder);
  return ascending ? order : -order;
}

// Binary search for the position after any equal entries, which keeps equal accounts in insertion
// order. Inserting C into A, C, C moves low from 0 to 2 to 3, so it goes last. The list must
// already be sorted by the same key and direction.
void CKVAccountList::InsertSorted(int key, bool ascending, CKVItemList& list, CKVAccount* account) {
  int low = 0;
  int high = list.GetCount(false);
  while (low < high) {
    const int middle = low + (high - low) / 2;
    const auto* present = static_cast<const CKVAccount*>(list.GetAt(middle));
    if (CompareAccounts(key, ascending, account, present) < 0) high = middle;
    else low = middle + 1;
  }
  list.InsertAt(low, account);
}

int CKVAccountList::SortAccounts(int key) {
  m_sortKey = static_cast<std::uint16_t>(key);
  // Each call flips the direction, even when the key changes, so sorting twice by one key reverses
  // the order.
  m_ascending = m_ascending != 0 ? 0 : 1;
  // Remembers the account itself, since its index may differ after the sort.
  CKVAccount* current = GetAccount(m_currentAccount);
  std::vector<CKVAccount*> accounts;
  // Copies the pointers first, because removing accounts while walking by index would shift those
  // still to come. The list is then emptied so that InsertSorted starts from a sorted, empty list.
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i) accounts.push_back(account);
  for (CKVAccount* account : accounts) Remove(account);
  for (CKVAccount* account : accounts) InsertSorted(key, m_ascending != 0, *this, account);
  if (current != nullptr) m_currentAccount = IndexOf(current);
  return 0;
}
