// Transfers of the data set: deleting a transaction with its counterparts
// and the pair made by the transfer screen.
#include "Amounts.h"
#include "CKVAccountList.h"
#include "DateUtils.h"

namespace {

constexpr const char* kTransferPayee = "Transfer";

CTransaction* NewTransferSide(std::uint32_t date, bool cleared, const ItemUid& type, const ItemUid& category) {
  auto* side = new CTransaction();
  side->SetDate(CombineDateWithNowTime(date));
  side->SetPayee(kTransferPayee);
  side->SetStatus(cleared ? CTransaction::kCleared : CTransaction::kUncleared);
  side->SetTypeId(type);
  side->SetCategoryId(category);
  return side;
}

}  // namespace

int CKVAccountList::DeleteTransaction(CKVAccount* account, CTransaction* transaction, bool keepBalance) {
  // The register must hold the transaction; otherwise the call returns 1 with nothing changed.
  if (account == nullptr || transaction == nullptr || account->GetRegister().IndexOf(transaction) < 0) return 1;
  // Counterparts are released while the transaction is still in its register.
  account->ReleaseCounterparts(transaction, keepBalance);
  return account->DeleteTransaction(transaction, keepBalance);
}

int CKVAccountList::CreateTransfer(std::uint32_t date, CKVAccount* from, CKVAccount* to, std::int64_t amount,
                                   bool cleared) {
  if (from == nullptr || to == nullptr || from == to) return 1;
  if (!from->HasRoomFor(1) || !to->HasRoomFor(1)) return CKVAccount::kRegisterFull;
  // The amount and its converted value are checked before either side is allocated, so a refusal
  // leaves no object to free and no half transfer.
  if (!IsAmountInRange(amount) || !IsAmountInRange(from->ConvertAmount(to, amount)))
    return CKVAccount::kAmountOutOfRange;
  // Each side has the other account's id as its category.
  CTransaction* withdrawal = NewTransferSide(date, cleared, kWithdrawalTypeUid, to->GetId());
  CTransaction* deposit = NewTransferSide(withdrawal->GetDate(), cleared, kDepositTypeUid, from->GetId());
  // NewTransferSide puts the time of day on the date, and the clock can tick between the two
  // calls; copying the withdrawal's date keeps both sides equal.
  deposit->SetDate(withdrawal->GetDate());
  withdrawal->SetAmount(amount);
  deposit->SetAmount(from->ConvertAmount(to, amount));
  // Each side holds the other's id before either is inserted.
  withdrawal->SetTransferLink(deposit->GetId());
  deposit->SetTransferLink(withdrawal->GetId());
  from->InsertTransaction(withdrawal);
  return to->InsertTransaction(deposit);
}
