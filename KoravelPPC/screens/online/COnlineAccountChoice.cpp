/*
 * Translates account types to rows of the online type table and writes a chosen bank account into
 * an account, once the data set shows no other holder of it.
 */
#include "screens/online/COnlineAccountChoice.h"

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "resources/KoravelIds.h"
#include "screens/KVUserMessage.h"

// Type 3 gives row 2, while type 2 is not in the table and gives -1.
int COnlineAccountChoice::RowOf(std::uint8_t accountType) {
  for (int row = 0; row < kTypeCount; ++row)
    if (kTypes[row].accountType == accountType) return row;
  return -1;
}

bool COnlineAccountChoice::IsInUse(const CKVAccount& account, const char* bankId, const char* accountNumber) {
  const CKVAccountList* dataSet = account.GetOwner();
  if (dataSet == nullptr) return false;
  // The form's copy carries the id of the account it edits; a new account's
  // copy names none of the data set.
  const CKVAccount* edited = dataSet->FindAccountByUid(account.GetId());
  // Leaving out the edited account lets its own unchanged number be saved again.
  return dataSet->IsOnlineAccountInUse(bankId, accountNumber, edited);
}

bool COnlineAccountChoice::Assign(HWND owner, CKVAccount& account, const char* bankId,
                                  const char* accountNumber, std::uint8_t accountType) {
  // The check precedes all three writes, so a refused account keeps its old values.
  if (IsInUse(account, bankId, accountNumber)) {
    KVUserMessage::Refuse(owner, kAccountInUseTextId);
    return false;
  }
  account.SetAccountNumber(accountNumber);
  account.SetType(accountType);
  account.SetBankId(bankId);
  return true;
}
