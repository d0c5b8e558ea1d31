// The edit the transaction editor has open: the copy it changes (a
// transaction or a scheduled item, never both), the mode and argument the
// copy was made for, and the account the edited item will be stored in.
// The copy outlives the editor's window across its trips to sub-views and
// is freed when the edit ends or another one starts.
#pragma once

#include <memory>

class CKVAccount;
class CScheduledItem;
class CTransaction;

class CKVEditCopy {
 public:
  static constexpr int kNoMode = -1;

  CKVEditCopy();
  ~CKVEditCopy();
  CKVEditCopy(const CKVEditCopy&) = delete;
  CKVEditCopy& operator=(const CKVEditCopy&) = delete;

  // Ends the open edit and starts one of `copy`; returns the copy (null
  // when `copy` is null, which only ends the open edit).
  CTransaction* StartTransaction(std::unique_ptr<CTransaction> copy, int mode, int argument,
                                 CKVAccount* account);
  CScheduledItem* StartScheduledItem(std::unique_ptr<CScheduledItem> copy, int mode, int argument,
                                     CKVAccount* account);
  // Frees the copy and forgets mode, argument and account.
  void End();

  bool IsOpen() const { return transaction_ != nullptr || scheduledItem_ != nullptr; }
  // Whether an edit of this mode is open: the editor coming back from a
  // sub-view takes its copy again, whatever argument it is made with.
  bool IsFor(int mode) const;

  CTransaction* GetTransaction() const { return transaction_.get(); }
  CScheduledItem* GetScheduledItem() const { return scheduledItem_.get(); }
  int GetMode() const { return mode_; }
  int GetArgument() const { return argument_; }

  // The account the edited item goes into; null while none is known. The
  // editor changes it when another account is chosen for the item.
  CKVAccount* GetAccount() const { return account_; }
  void SetAccount(CKVAccount* account) { account_ = account; }

 private:
  void Reset(int mode, int argument, CKVAccount* account);

  std::unique_ptr<CTransaction> transaction_;
  std::unique_ptr<CScheduledItem> scheduledItem_;
  int mode_ = kNoMode;
  int argument_ = 0;
  CKVAccount* account_ = nullptr;
};
