/*
 * Loads and saves the payees and keeps a budget for each by name.
 */
#include "CKVPayeeList.h"

#include "CKVArchive.h"

CKVPayeeList::CKVPayeeList() {
  SetTypeName("CPayeeItem");
  SetHeaderWords(0xFFFF, 0x0100);
}

int CKVPayeeList::Serialize(CKVArchive& archive) {
  return SerializeItems(archive, [] { return new CKVPayeeItem(); });
}

std::int64_t CKVPayeeList::GetBudgetAmount(const char* name) const {
  const CKVPayeeItem* payee = FindByName(name);
  // A result of 0 can mean a zero budget, an unknown payee or a null name.
  return payee != nullptr ? payee->GetBudget() : 0;
}

int CKVPayeeList::SetBudgetAmount(const char* name, std::int64_t amount) {
  if (name == nullptr) return 1;
  // Compares the name as cut to the field.
  CKVPayeeItem* payee = FindByName(name);
  if (payee == nullptr) {
    payee = new CKVPayeeItem(name);
    AddSorted(payee);
  }
  payee->SetBudget(amount);
  return 0;
}
