// What the transaction editor does with the data, without windows: opening
// the edit of its mode (a copy of the stored transaction or scheduled item
// that the model keeps), finding the stored item again, and storing the
// copy with the checks that come before (Done, Record, Purge, Delete).
#pragma once

#include <cstdint>
#include <functional>

class CKVAccount;
class CKVAccountList;
class CKVModel;
class CScheduledItem;
class CTransaction;

// The editor's modes; each is reached under a view id of its own.
enum TransactionEditMode : int {
  kEditDetails = 0,        // a register transaction, read-only
  kEditNew = 1,            // a new transaction of the current account
  kEditRegister = 2,       // a register transaction
  kEditUpcoming = 3,       // one due occurrence of a scheduled transaction
  kEditNewScheduled = 4,   // a new scheduled transaction
  kEditScheduled = 5,      // a scheduled transaction
  kEditReport = 6,         // a transaction of the report row shown
  kEditReview = 7,         // a downloaded transaction
  kEditBudget = 8,         // a transaction of the budget row shown
  kEditModeCount = 9,
};

inline bool IsScheduledEditMode(int mode) { return mode >= kEditUpcoming && mode <= kEditScheduled; }
// Report and budget details edit in the account that holds the transaction.
inline bool IsHeldEditMode(int mode) { return mode == kEditReport || mode == kEditBudget; }

class CKVTransactionEdit {
 public:
  enum Result {
    kStored = 0,
    kFailed = 1,         // nothing stored; the edit stays open
    kSameAccount,        // a transfer to the item's own account
    kNoAccount,          // a scheduled item without its account
    kKeptReconciled,     // the user kept a reconciled transaction as it was
    kSplitCounterpart,   // made by another transaction's split line: not deleted here
    kAccountFull,        // an account's file holds no more transactions
    kAmountTooLarge,     // an amount, or one converted for a transfer, beyond what a file holds
  };
  // Asked before a reconciled transaction's amount, type or status change.
  using Confirm = std::function<bool()>;

  explicit CKVTransactionEdit(CKVModel& model) : model_(model) {}

  // Takes the open edit again when it was made in this mode (the editor
  // back from a sub-view, which the controller makes with argument 0);
  // else ends it and starts afresh. 0, or 1 when the mode's item cannot
  // be found (no edit is then open).
  int Prepare(int mode, int argument);
  // Frees the copy and forgets the edit.
  void End();

  CTransaction* Copy() const;
  CScheduledItem* ScheduledCopy() const;
  // The stored item the copy was made of, found by the copy's identifier
  // (a register sorted meanwhile moves nothing); null for a new one.
  CTransaction* Stored() const;
  CScheduledItem* StoredScheduled() const;
  // The account holding the stored transaction.
  CKVAccount* HoldingAccount() const;
  // The account the edit will be stored in (see CKVModel::GetEditorAccount).
  CKVAccount* TargetAccount() const;

  // Done: the copy, already read from the form, into the data set.
  Result Save(const Confirm& confirmReconciledChange);
  // Record (upcoming occurrence): posts one transaction dated `date` with
  // the copy's values and advances the stored series by one occurrence.
  Result Record(std::uint32_t date);
  // Purge keeps the current balance; Delete removes the transfer's other
  // side too. Both end the edit once they have acted.
  Result Purge();
  Result Delete();

 private:
  CKVAccountList* DataSet() const;
  CTransaction* FindStoredAt(int mode, int argument) const;
  CScheduledItem* FindSeriesOfOccurrence(int argument) const;
  int PrepareTransaction(int mode, int argument);
  int PrepareScheduled(int mode, int argument);
  Result SaveNew();
  Result SaveEdited(const Confirm& confirmReconciledChange);
  Result SaveScheduled();
  Result Finish(CKVAccount& account);
  // What a failed store of the account (AddTransaction, UpdateTransaction) means here.
  static Result RefusalOf(int stored);
  static bool ChangesReconciled(const CTransaction& stored, const CTransaction& copy);

  CKVModel& model_;
};
