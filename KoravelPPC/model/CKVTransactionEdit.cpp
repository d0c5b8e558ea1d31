/*
 * Lets a form edit a copy of a transaction or scheduled item, and stores the copy on request.
 * Prepare finds the stored item or fills in a new one, and gives the copy to the model's edit,
 * which holds the state between calls. Save, Record, Purge and Delete look the stored item up
 * again by the copy's id instead of keeping a pointer to it. A refused Save or Record leaves the
 * edit open to be corrected, while Purge and Delete end it even when the deletion fails.
 */
#include "model/CKVTransactionEdit.h"

#include <memory>
#include <new>
#include <vector>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVReportItem.h"
#include "model/CScheduledItem.h"
#include "model/CScheduledList.h"
#include "model/CTransaction.h"
#include "model/CUpcomingTransItem.h"
#include "model/CUpcomingTxnList.h"
#include "model/DateUtils.h"

namespace {

constexpr int kOneYearLookAhead = 8;
constexpr std::uint8_t kMonthly = 5;
constexpr std::uint8_t kEnteredByHand = 0;

// Null stands both for no data set and for a list that could not be had, so callers test one
// pointer.
CScheduledList* ScheduledListOf(CKVAccountList* data) {
  CScheduledList* list = nullptr;
  if (data == nullptr || data->GetScheduledList(&list) != 0) return nullptr;
  return list;
}

// The argument-th live scheduled item.
CScheduledItem* LiveScheduledAt(CScheduledList& list, int index) {
  if (index < 0) return nullptr;
  // A deleted item at this place gives null; the next live one is not taken instead.
  CScheduledItem* item = list.GetScheduledAt(index);
  return item != nullptr && !item->IsDeleted() ? item : nullptr;
}

}  // namespace

CKVAccountList* CKVTransactionEdit::DataSet() const { return model_.GetAccountList(); }

CTransaction* CKVTransactionEdit::Copy() const { return model_.GetEditTransaction(); }

CScheduledItem* CKVTransactionEdit::ScheduledCopy() const { return model_.GetEditScheduledItem(); }

CKVAccount* CKVTransactionEdit::TargetAccount() const { return model_.GetEditorAccount(); }

void CKVTransactionEdit::End() { model_.GetEdit().End(); }

// Answers 0 when an edit is ready and 1 when there is none.
int CKVTransactionEdit::Prepare(int mode, int argument) {
  if (DataSet() == nullptr || mode < 0 || mode >= kEditModeCount) return 1;
  // An edit already open for this mode goes on with the values entered so far, and `argument` is
  // not looked at. To start on another item in the same mode, end the edit first.
  if (model_.GetEdit().IsFor(mode)) return 0;
  // The previous edit is gone from here on, even if the new one cannot be prepared.
  End();
  try {
    return IsScheduledEditMode(mode) ? PrepareScheduled(mode, argument) : PrepareTransaction(mode, argument);
  } catch (const std::bad_alloc&) {
    End();
    return 1;
  }
}

// `argument` counts in one of two lists: the transactions of the current report row in a held
// mode, or else the current account's register under its filter.
CTransaction* CKVTransactionEdit::FindStoredAt(int mode, int argument) const {
  if (IsHeldEditMode(mode)) {
    const CKVReportItem* row = model_.GetCurrentReport();
    if (row == nullptr) return nullptr;
    std::vector<CTransaction*> members;
    row->CollectTransactions(members);
    // With three members, 0 to 2 are accepted.
    if (argument < 0 || argument >= static_cast<int>(members.size())) return nullptr;
    return members[static_cast<std::size_t>(argument)];
  }
  const CKVAccount* account = model_.GetCurrentAccount();
  return account != nullptr ? account->GetTransaction(account->GetRegisterFilter(), argument) : nullptr;
}

int CKVTransactionEdit::PrepareTransaction(int mode, int argument) {
  auto copy = std::make_unique<CTransaction>();
  CKVAccount* account = nullptr;
  if (mode == kEditNew) {
    account = model_.GetCurrentAccount();
    if (account == nullptr) return 1;
    copy->SetDate(GetToday(0));
    // The next number in line: after 104 the form offers 105. The account's own last number moves
    // only when the transaction is stored.
    copy->SetCheckNumber(account->GetLastCheckNumber() + 1);
    copy->SetTypeId(account->GetDefaultTypeId());
  } else {
    const CTransaction* stored = FindStoredAt(mode, argument);
    if (stored == nullptr) return 1;
    // The account is found from the transaction, because a report row is not tied to the current
    // account.
    account = DataSet()->FindAccountByTransactionUid(stored->GetId());
    if (account == nullptr) return 1;
    copy->CopyFrom(stored);
  }
  // The edit owns the copy from here, and the stored transaction stays untouched until a save.
  model_.GetEdit().StartTransaction(std::move(copy), mode, argument, account);
  return 0;
}

// `argument` is a place in the list of upcoming occurrences over all accounts, generated afresh
// here, so it fits only a caller that counts in the same order and look-ahead.
CScheduledItem* CKVTransactionEdit::FindSeriesOfOccurrence(int argument) const {
  CScheduledList* list = ScheduledListOf(DataSet());
  if (list == nullptr || argument < 0) return nullptr;
  CUpcomingTxnList upcoming;
  list->GenerateUpcoming(kAllAccountsItemUid, kOneYearLookAhead, upcoming);
  if (argument >= upcoming.GetCount(false)) return nullptr;
  const CUpcomingTransItem* occurrence = upcoming.GetUpcomingAt(argument);
  // The occurrence itself is not handed out, because `upcoming` ends with this call.
  return occurrence != nullptr ? occurrence->GetScheduledItem() : nullptr;
}

int CKVTransactionEdit::PrepareScheduled(int mode, int argument) {
  CScheduledList* list = ScheduledListOf(DataSet());
  if (list == nullptr) return 1;
  auto copy = std::make_unique<CScheduledItem>();
  if (mode == kEditNewScheduled) {
    copy->SetNextDate(GetToday(1));
    copy->SetFrequency(kMonthly);
    copy->SetReminderType(kEnteredByHand);
    copy->SetRemainingCount(CScheduledItem::kNoLimit);
    copy->SetTypeId(kChargeTypeUid);
  } else {
    const CScheduledItem* stored =
        mode == kEditScheduled ? LiveScheduledAt(*list, argument) : FindSeriesOfOccurrence(argument);
    if (stored == nullptr) return 1;
    copy->CopyFrom(*stored);
  }
  // No account is chosen above for a new item, so this may be null; the edit starts all the same.
  CKVAccount* account = DataSet()->FindAccountByUid(copy->GetAccount());
  model_.GetEdit().StartScheduledItem(std::move(copy), mode, argument, account);
  return 0;
}

// The account that holds the stored transaction now, which differs from TargetAccount once the
// user has picked another one on the form.
CKVAccount* CKVTransactionEdit::HoldingAccount() const {
  const CTransaction* copy = Copy();
  return copy != nullptr && DataSet() != nullptr ? DataSet()->FindAccountByTransactionUid(copy->GetId()) : nullptr;
}

CTransaction* CKVTransactionEdit::Stored() const {
  CKVAccount* holder = HoldingAccount();
  // A holder is found only when there is a copy, so Copy() needs no second null test here.
  return holder != nullptr ? holder->FindTransaction(Copy()->GetId()) : nullptr;
}

CScheduledItem* CKVTransactionEdit::StoredScheduled() const {
  const CScheduledItem* copy = ScheduledCopy();
  CScheduledList* list = ScheduledListOf(DataSet());
  if (copy == nullptr || list == nullptr) return nullptr;
  for (CKVItem* item : *list) {
    auto* scheduled = static_cast<CScheduledItem*>(item);
    if (!scheduled->IsDeleted() && scheduled->GetId() == copy->GetId()) return scheduled;
  }
  return nullptr;
}

// ---------------------------------------------------------------- storing

CKVTransactionEdit::Result CKVTransactionEdit::Save(const Confirm& confirmReconciledChange) {
  // An upcoming occurrence is not stored this way: kEditUpcoming falls to the default and fails,
  // and Record handles it.
  const int mode = model_.GetEdit().GetMode();
  try {
    switch (mode) {
      case kEditDetails:
        End();
        return kStored;
      case kEditNew:
        return SaveNew();
      case kEditRegister:
      case kEditReport:
      case kEditReview:
      case kEditBudget:
        return SaveEdited(confirmReconciledChange);
      case kEditNewScheduled:
      case kEditScheduled:
        return SaveScheduled();
      default:
        return kFailed;
    }
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
}

CKVTransactionEdit::Result CKVTransactionEdit::RefusalOf(int stored) {
  switch (stored) {
    case CKVAccount::kRegisterFull:
      return kAccountFull;
    case CKVAccount::kAmountOutOfRange:
      return kAmountTooLarge;
    default:
      return kFailed;
  }
}

// Called once an account has accepted the transaction. End comes last because the lines before it
// still read the copy. Only a numbered type moves the account's last check number, so other types
// leave no gap in the sequence.
CKVTransactionEdit::Result CKVTransactionEdit::Finish(CKVAccount& account) {
  if (Copy()->HasNumberedType()) account.SetLastCheckNumber(Copy()->GetCheckNumber());
  DataSet()->MemorizePayee(Copy());
  End();
  return kStored;
}

CKVTransactionEdit::Result CKVTransactionEdit::SaveNew() {
  CTransaction* copy = Copy();
  CKVAccount* target = TargetAccount();
  if (copy == nullptr || target == nullptr) return kFailed;
  // A category can be another account's id; one that names the target itself is refused.
  if (copy->GetCategoryId() == target->GetId()) return kSameAccount;
  auto added = std::make_unique<CTransaction>();
  added->CopyFrom(copy);
  // `added` keeps ownership until the account accepts it, so a refused transaction is freed and
  // the edit's copy remains.
  if (const int result = target->AddTransaction(added.get()); result != 0)
    return RefusalOf(result);
  added.release();  // the account's now
  return Finish(*target);
}

// Only status, amount and type count; a new date or payee on a reconciled transaction asks
// nothing.
bool CKVTransactionEdit::ChangesReconciled(const CTransaction& stored, const CTransaction& copy) {
  return stored.GetStatus() != copy.GetStatus() || stored.GetAmount() != copy.GetAmount() ||
         stored.GetTypeId() != copy.GetTypeId();
}

CKVTransactionEdit::Result CKVTransactionEdit::SaveEdited(const Confirm& confirmReconciledChange) {
  CTransaction* copy = Copy();
  CTransaction* stored = Stored();
  CKVAccount* holder = HoldingAccount();
  if (copy == nullptr || stored == nullptr || holder == nullptr) return kFailed;
  // Only an edit from the register may move a transaction to another account; in the other modes
  // it stays with its holder.
  const bool mayMove = model_.GetEdit().GetMode() == kEditRegister;
  CKVAccount* target = mayMove && TargetAccount() != nullptr ? TargetAccount() : holder;
  if (copy->GetCategoryId() == target->GetId()) return kSameAccount;
  if (target != holder) {
    // The moved transaction is in its new account before the old one goes.
    auto moved = std::make_unique<CTransaction>();
    moved->CopyFrom(copy);
    if (const int result = target->AddTransaction(moved.get()); result != 0)
      return RefusalOf(result);
    CTransaction* added = moved.release();
    // If the old one cannot be deleted, the new one is taken out again, so the transaction does
    // not stay in both accounts.
    if (DataSet()->DeleteTransaction(holder, stored, false) != 0) {
      DataSet()->DeleteTransaction(target, added, false);
      return kFailed;
    }
    return Finish(*target);
  }
  // The question comes last in the condition, so the user is asked only when it matters. Without a
  // callback the answer counts as no.
  if (mayMove && stored->IsReconciled() && ChangesReconciled(*stored, *copy) &&
      !(confirmReconciledChange && confirmReconciledChange()))
    return kKeptReconciled;
  if (const int result = holder->UpdateTransaction(stored, copy); result != 0) return RefusalOf(result);
  return Finish(*holder);
}

CKVTransactionEdit::Result CKVTransactionEdit::SaveScheduled() {
  CScheduledItem* copy = ScheduledCopy();
  CScheduledList* list = ScheduledListOf(DataSet());
  if (copy == nullptr || list == nullptr) return kFailed;
  // The checks run before anything is changed, so a refusal leaves the scheduled list as it was.
  if (ItemUid::IsZero(copy->GetAccount())) return kNoAccount;
  if (copy->GetAccount() == copy->GetCategoryId()) return kSameAccount;
  // What the scheduled list's load would refuse is never stored.
  if (!copy->HasFieldsInRange()) return kAmountTooLarge;
  if (model_.GetEdit().GetMode() == kEditNewScheduled) {
    auto added = std::make_unique<CScheduledItem>();
    added->CopyFrom(*copy);
    added->SetModified();
    if (list->Add(added.get()) != 0) return kFailed;
    added.release();
  } else {
    CScheduledItem* stored = StoredScheduled();
    if (stored == nullptr) return kFailed;
    // Copied into the item already in the list, which keeps its place and its address.
    stored->CopyFrom(*copy);
    stored->SetModified();
  }
  End();
  return kStored;
}

// Posts one occurrence for `date` with the form's values, then moves the series on. It works only
// in kEditUpcoming mode.
CKVTransactionEdit::Result CKVTransactionEdit::Record(std::uint32_t date) {
  CScheduledItem* copy = ScheduledCopy();
  if (copy == nullptr || model_.GetEdit().GetMode() != kEditUpcoming) return kFailed;
  if (DataSet()->FindAccountByUid(copy->GetAccount()) == nullptr) return kNoAccount;
  if (copy->GetAccount() == copy->GetCategoryId()) return kSameAccount;
  // Looked up before posting, so a series that is gone fails while nothing has been posted yet.
  CScheduledItem* series = StoredScheduled();
  if (series == nullptr) return kFailed;
  try {
    // Built on the copy, not on the series, so the form's changes reach the posted transaction and
    // the series is untouched if posting fails.
    CUpcomingTransItem occurrence(copy, date);
    if (DataSet()->PostScheduledTransaction(&occurrence) != 0) return kFailed;
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
  // The form's values were for this occurrence only; the series advances.
  series->CopySchedule(*copy);
  End();
  return kStored;
}

CKVTransactionEdit::Result CKVTransactionEdit::Purge() {
  CTransaction* stored = Stored();
  CKVAccount* holder = HoldingAccount();
  // With no stored transaction the data set is not called, and the 1 turns into kFailed.
  const int result = stored != nullptr ? DataSet()->DeleteTransaction(holder, stored, true) : 1;
  End();
  return result == 0 ? kStored : kFailed;
}

CKVTransactionEdit::Result CKVTransactionEdit::Delete() {
  CTransaction* stored = Stored();
  // Refused before End, so the edit stays open, unlike after the deletion below.
  if (stored != nullptr && stored->IsSplitLineCounterpart()) return kSplitCounterpart;
  CKVAccount* holder = HoldingAccount();
  const int result = stored != nullptr ? DataSet()->DeleteTransaction(holder, stored, false) : 1;
  End();
  return result == 0 ? kStored : kFailed;
}
