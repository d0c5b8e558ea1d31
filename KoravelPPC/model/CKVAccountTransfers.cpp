// Transfers of CKVAccount: counterparts created, kept in step and removed.
#include "CKVAccount.h"

#include <map>

#include "Amounts.h"
#include "CKVAccountList.h"
#include "CurrencyConversion.h"

namespace {

// Must lie outside 0..kLineCount-1, so that IsLine rejects it and the helpers that take a line
// number fall into their whole-transaction branch.
constexpr int kWholeTransaction = CTransaction::kNoSplitIndex;

bool IsLine(int line) {
  return line >= 0 && line < CSplitArray::kLineCount;
}

const ItemUid& CounterpartId(const CTransaction& transaction, int line) {
  return IsLine(line) ? transaction.GetSplitTransferLink(line) : transaction.GetTransferLink();
}

}  // namespace

// Converts from this account's currency into that of `other`, so the direction depends on which
// account it is called on. The amount comes back unchanged when there is no other account, both
// share a currency, or no owner or currency list is at hand.
std::int64_t CKVAccount::ConvertAmount(const CKVAccount* other, std::int64_t amount) const {
  if (other == nullptr || other->GetCurrencyId() == GetCurrencyId() || m_owner == nullptr) return amount;
  CCurrencyList* currencies = nullptr;
  m_owner->GetCurrencyList(&currencies);
  if (currencies == nullptr) return amount;
  return ConvertBetweenCurrencies(*currencies, amount, GetCurrencyId(), other->GetCurrencyId());
}

// Not its own inverse: a check turns into a deposit, but a deposit turns into a plain withdrawal,
// not back into a check.
ItemUid CKVAccount::GetOppositeTypeId(const ItemUid& type) {
  return IsDebitTypeUid(type) ? kDepositTypeUid : kWithdrawalTypeUid;
}

// Decides whether a category makes a transaction or line a transfer. Null means it does not: the
// id is zero, marks a split, belongs to no account, or names this very account, which cannot be
// its own other side.
CKVAccount* CKVAccount::TransferAccount(const ItemUid& category) const {
  if (m_owner == nullptr || ItemUid::IsZero(category) || category == kSplitItemUid) return nullptr;
  CKVAccount* account = m_owner->FindAccountByUid(category);
  return account != this ? account : nullptr;
}

// The values a counterpart in the other account mirrors; called on the
// source's account.
void CKVAccount::CopyTransferFields(CTransaction& counterpart, const CTransaction& source, int line,
                                    const CKVAccount* other) const {
  // Date, payee and status come from the whole transaction even for a split line; class, amount
  // and memo are taken from the line itself.
  counterpart.SetDate(source.GetDate());
  counterpart.SetPayee(source.GetName());
  counterpart.SetStatus(source.GetStatus());
  if (IsLine(line)) {
    counterpart.SetClassId(source.GetSplitClassId(line));
    counterpart.SetAmount(ConvertAmount(other, source.GetSplitAmount(line)));
    counterpart.SetMemo(source.GetSplitMemo(line));
  } else {
    counterpart.SetClassId(source.GetClassId());
    counterpart.SetAmount(ConvertAmount(other, source.GetAmount()));
    counterpart.SetMemo(source.GetMemo());
  }
}

// Called on the receiving account, with `source` as the account that holds `transaction`. The two
// sides are tied in both directions: the counterpart gets the transaction's id and the source
// account as its category, and the transaction, or its line, gets the counterpart's id.
int CKVAccount::CreateTransferCounterpart(CKVAccount* source, CTransaction* transaction, int line) {
  if (source == nullptr || transaction == nullptr) return 1;
  auto* counterpart = new CTransaction();
  source->CopyTransferFields(*counterpart, *transaction, line, this);
  counterpart->SetTypeId(GetOppositeTypeId(transaction->GetTypeId()));
  counterpart->SetCategoryId(source->GetId());
  counterpart->SetTransferLink(transaction->GetId());
  // ReleaseCounterparts later uses this index to find the line that has to let go of the
  // counterpart.
  if (IsLine(line)) counterpart->SetSplitIndex(static_cast<std::uint8_t>(line));
  // The register takes the counterpart over only on success; on failure it is still ours to
  // delete, and the transaction's link has not been touched yet.
  if (const int result = InsertTransaction(counterpart); result != 0) {
    delete counterpart;
    return result;
  }
  if (IsLine(line))
    transaction->SetSplitTransferLink(line, counterpart->GetId());
  else
    transaction->SetTransferLink(counterpart->GetId());
  return 0;
}

// Expects a transaction whose lines have no counterparts yet. Stops at the first line that fails
// and returns its code.
int CKVAccount::CreateSplitTransfers(CTransaction* transaction) {
  if (transaction == nullptr) return 1;
  for (int line = 0; line < CSplitArray::kLineCount; ++line) {
    // Cleared before the line is judged, so that a link copied along from another transaction does
    // not survive on unused lines or lines that name no account.
    transaction->SetSplitTransferLink(line, kNoItemUid);
    CKVAccount* other = TransferAccount(transaction->GetSplitCategoryId(line));
    if (other == nullptr || !transaction->IsSplitLineUsed(line)) continue;
    if (const int result = other->CreateTransferCounterpart(this, transaction, line); result != 0) return result;
  }
  return 0;
}

// Called on the account of `transaction`, since CopyTransferFields converts from this account's
// currency. Returns 1 when the link is zero or leads nowhere, which UpdateSplitLine takes as a
// sign to drop the link.
int CKVAccount::UpdateTransferCounterpart(CKVAccount* other, CTransaction* transaction, int line) {
  if (other == nullptr || transaction == nullptr) return 1;
  const ItemUid& id = CounterpartId(*transaction, line);
  CTransaction* counterpart = ItemUid::IsZero(id) ? nullptr : other->FindTransaction(id);
  if (counterpart == nullptr) return 1;
  CopyTransferFields(*counterpart, *transaction, line, other);
  // The type changes only when both sides would point the same way. A check entered as the
  // counterpart of a deposit thus stays a check while the source remains a deposit.
  if (counterpart->IsDebitType() == transaction->IsDebitType())
    counterpart->SetTypeId(GetOppositeTypeId(transaction->GetTypeId()));
  // The copied date can change the counterpart's place in the register, and the amount or type its
  // balances.
  other->Reposition(counterpart);
  other->RecalcBalances();
  return 0;
}

// One line of an edited split transaction against the stored one. A line
// still naming the same account keeps its counterpart, or stays unlinked
// when that is gone.
int CKVAccount::UpdateSplitLine(CTransaction& edited, const CTransaction& old, int line) {
  // An unused line counts as naming no account, so emptying a line removes its counterpart in the
  // same way as changing its category does.
  CKVAccount* was = old.IsSplitLineUsed(line) ? TransferAccount(old.GetSplitCategoryId(line)) : nullptr;
  CKVAccount* now = edited.IsSplitLineUsed(line) ? TransferAccount(edited.GetSplitCategoryId(line)) : nullptr;
  const ItemUid oldLink = old.GetSplitTransferLink(line);
  // The link comes from the stored transaction, not from the edit. If a line moves from B to C, it
  // starts at zero here, B's counterpart is deleted below and C's new one sets the link again.
  edited.SetSplitTransferLink(line, was != nullptr && was == now ? oldLink : kNoItemUid);
  if (was != nullptr && was == now) {
    if (!ItemUid::IsZero(oldLink) && UpdateTransferCounterpart(now, &edited, line) != 0)
      edited.SetSplitTransferLink(line, kNoItemUid);
    return 0;
  }
  if (was != nullptr && !ItemUid::IsZero(oldLink)) was->DeleteOrUnlink(oldLink, false);
  return now != nullptr ? now->CreateTransferCounterpart(this, &edited, line) : 0;
}

int CKVAccount::UpdateSplitTransfers(CTransaction* edited, const CTransaction* old) {
  if (edited == nullptr || old == nullptr) return 1;
  for (int line = 0; line < CSplitArray::kLineCount; ++line)
    if (const int result = UpdateSplitLine(*edited, *old, line); result != 0) return result;
  return 0;
}

// Leaves the links in `transaction` as they are; UpdateTransaction clears them in its working
// copy. Lines are not tested for being used, so a link left on an unused line is followed too.
int CKVAccount::DeleteSplitTransfers(const CTransaction* transaction) {
  if (transaction == nullptr) return 1;
  for (int line = 0; line < CSplitArray::kLineCount; ++line) {
    CKVAccount* other = TransferAccount(transaction->GetSplitCategoryId(line));
    const ItemUid& link = transaction->GetSplitTransferLink(line);
    if (other != nullptr && !ItemUid::IsZero(link)) other->DeleteOrUnlink(link, false);
  }
  return 0;
}

// Lets go of whatever is tied to `transaction`, which must not be null. The flag chooses between
// unlinking and deleting the other side, but has no effect for a split line's counterpart, whose
// split transaction is kept either way.
void CKVAccount::ReleaseCounterparts(const CTransaction* transaction, bool unlinkOnly) {
  if (transaction->IsSplitLineCounterpart()) {
    // The other side is one line of a split transaction: only that line
    // lets go of it, the split transaction stays.
    CKVAccount* source = TransferAccount(transaction->GetCategoryId());
    // The line is cleared only if it still points back at this transaction; by now it may be
    // linked to another counterpart.
    CTransaction* split = source != nullptr ? source->FindTransaction(transaction->GetTransferLink()) : nullptr;
    const int line = transaction->GetSplitIndex();
    if (split != nullptr && IsLine(line) && split->GetSplitTransferLink(line) == transaction->GetId())
      split->SetSplitTransferLink(line, kNoItemUid);
    return;
  }
  if (CKVAccount* other = TransferAccount(transaction->GetCategoryId()); other != nullptr && HasTransferLink(transaction))
    other->DeleteOrUnlink(transaction->GetTransferLink(), unlinkOnly);
  if (!transaction->IsSplit()) return;
  for (int line = 0; line < CSplitArray::kLineCount; ++line) {
    CKVAccount* other = TransferAccount(transaction->GetSplitCategoryId(line));
    const ItemUid& link = transaction->GetSplitTransferLink(line);
    if (other != nullptr && !ItemUid::IsZero(link)) other->DeleteOrUnlink(link, unlinkOnly);
  }
}

bool CKVAccount::HasRoomFor(std::uint32_t count) const {
  return m_register.GetNodeCount() + count <= CKVItemList::kMaxFileItems;
}

// Every account the transaction and its counterparts go to has room.
bool CKVAccount::HasRoomForTransfers(const CTransaction& transaction) const {
  // Counts new entries per account, because several lines can go to the same one: a split with two
  // lines to B needs one place here and two in B, and must be refused if B has just one left.
  std::map<const CKVAccount*, std::uint32_t> added{{this, 1}};
  if (const CKVAccount* other = TransferAccount(transaction.GetCategoryId())) ++added[other];
  else if (transaction.IsSplit())
    for (int line = 0; line < CSplitArray::kLineCount; ++line)
      if (const CKVAccount* other = TransferAccount(transaction.GetSplitCategoryId(line));
          other != nullptr && transaction.IsSplitLineUsed(line))
        ++added[other];
  for (const auto& [account, count] : added)
    if (!account->HasRoomFor(count)) return false;
  return true;
}

// Checks the transaction's own fields and then each amount as the other account would store it,
// since conversion can push a valid amount out of range.
bool CKVAccount::HasAmountsInRange(const CTransaction& transaction) const {
  if (!transaction.HasFieldsInRange()) return false;
  if (const CKVAccount* other = TransferAccount(transaction.GetCategoryId()))
    return IsAmountInRange(ConvertAmount(other, transaction.GetAmount()));
  if (!transaction.IsSplit()) return true;
  for (int line = 0; line < CSplitArray::kLineCount; ++line) {
    const CKVAccount* other = TransferAccount(transaction.GetSplitCategoryId(line));
    if (other != nullptr && transaction.IsSplitLineUsed(line) &&
        !IsAmountInRange(ConvertAmount(other, transaction.GetSplitAmount(line))))
      return false;
  }
  return true;
}

// On success the register holds `transaction`; when room or range is refused, it is unchanged and
// still the caller's.
int CKVAccount::AddTransaction(CTransaction* transaction) {
  if (transaction == nullptr) return 1;
  if (!HasRoomForTransfers(*transaction)) return kRegisterFull;
  // Counterparts are made from a copy, which collects their links. The links and split index it
  // arrives with are dropped first, as they would tie it to another transaction's counterparts.
  CTransaction copy;
  copy.CopyFrom(transaction);
  copy.SetTransferLink(kNoItemUid);
  copy.SetSplitIndex(CTransaction::kNoSplitIndex);
  if (!HasAmountsInRange(copy)) return kAmountOutOfRange;
  int result = 0;
  if (CKVAccount* other = TransferAccount(copy.GetCategoryId()))
    result = other->CreateTransferCounterpart(this, &copy, kWholeTransaction);
  else if (copy.IsSplit())
    result = CreateSplitTransfers(&copy);
  if (result != 0) return result;
  // Brings the new links back to the caller's object before it goes into the register.
  transaction->CopyFrom(&copy);
  return InsertTransaction(transaction);
}

// A counterpart of another transaction's split line keeps mirroring that
// line while it names the same account; the edit never reaches the split
// transaction. Naming anything else releases the line.
int CKVAccount::UpdateSplitLineCounterpart(CTransaction* existing, CTransaction& edited) {
  if (edited.GetCategoryId() == existing->GetCategoryId()) {
    edited.SetTransferLink(existing->GetTransferLink());
    edited.SetSplitIndex(existing->GetSplitIndex());
    return 0;
  }
  // `existing` still holds its old link and index here, and they are needed to find the line to
  // release.
  ReleaseCounterparts(existing, true);
  edited.SetTransferLink(kNoItemUid);
  edited.SetSplitIndex(CTransaction::kNoSplitIndex);
  if (CKVAccount* target = TransferAccount(edited.GetCategoryId()))
    return target->CreateTransferCounterpart(this, &edited, kWholeTransaction);
  return edited.IsSplit() ? CreateSplitTransfers(&edited) : 0;
}

// Works out the edit in `n` and copies it into `existing` at the end, so the transaction keeps its
// address and id. The stored state decides which counterparts exist, the edited one which are
// needed.
int CKVAccount::UpdateTransaction(CTransaction* existing, const CTransaction* edited) {
  if (existing == nullptr || edited == nullptr || m_register.IndexOf(existing) < 0) return 1;
  CTransaction n;
  n.CopyFrom(edited);
  n.SetId(existing->GetId());
  int result = 0;
  CKVAccount* was = TransferAccount(existing->GetCategoryId());
  CKVAccount* now = TransferAccount(n.GetCategoryId());
  const ItemUid oldLink = existing->GetTransferLink();
  // A link counts only if its counterpart can be found; a dangling one is treated as no link, so
  // the edit can still go through.
  const bool linked = was != nullptr && !ItemUid::IsZero(oldLink) && was->FindTransaction(oldLink) != nullptr;
  // A split line's counterpart never reaches the split transaction.
  if (existing->IsSplitLineCounterpart() && linked ? !n.HasFieldsInRange() : !HasAmountsInRange(n))
    return kAmountOutOfRange;
  if (existing->IsSplitLineCounterpart() && linked) {
    result = UpdateSplitLineCounterpart(existing, n);
  } else if (linked && now != was) {
    // The other account changed or was dropped: moving from B to C deletes the counterpart in B
    // before one is created in C.
    was->DeleteOrUnlink(oldLink, false);
    n.SetTransferLink(kNoItemUid);
    if (now != nullptr)
      result = now->CreateTransferCounterpart(this, &n, kWholeTransaction);
    else if (n.IsSplit())
      result = CreateSplitTransfers(&n);
  } else if (linked) {
    // Restored from the stored transaction, because the edited copy may carry a different link.
    n.SetTransferLink(oldLink);
    result = UpdateTransferCounterpart(now, &n, kWholeTransaction);
  } else {
    // An account category whose counterpart is gone stays unlinked.
    n.SetTransferLink(kNoItemUid);
    n.SetSplitIndex(CTransaction::kNoSplitIndex);
    if (was == nullptr && now != nullptr) {
      // Line counterparts must go before the transaction becomes a whole transfer, as its single
      // link cannot keep track of them.
      if (existing->IsSplit()) DeleteSplitTransfers(existing);
      result = now->CreateTransferCounterpart(this, &n, kWholeTransaction);
    } else if (existing->IsSplit() && !n.IsSplit()) {
      result = DeleteSplitTransfers(existing);
    } else if (!existing->IsSplit() && n.IsSplit()) {
      result = CreateSplitTransfers(&n);
    } else if (existing->IsSplit() && n.IsSplit()) {
      result = UpdateSplitTransfers(&n, existing);
    }
  }
  // Line links carried over from an earlier split would otherwise stay in a transaction that no
  // longer has lines.
  if (!n.IsSplit())
    for (int line = 0; line < CSplitArray::kLineCount; ++line) n.SetSplitTransferLink(line, kNoItemUid);
  existing->CopyFrom(&n);
  Reposition(existing);
  RecalcBalances();
  return result;
}
