/*
 * Holds one open edit at a time by sending every start and end through Reset, which frees both
 * copies before the new one is moved in.
 */
#include "model/CKVEditCopy.h"

#include "model/CScheduledItem.h"
#include "model/CTransaction.h"

CKVEditCopy::CKVEditCopy() = default;

// Defined here, where both item types are complete, because unique_ptr cannot delete a type that
// is only declared.
CKVEditCopy::~CKVEditCopy() = default;

void CKVEditCopy::Reset(int mode, int argument, CKVAccount* account) {
  transaction_.reset();
  scheduledItem_.reset();
  mode_ = mode;
  argument_ = argument;
  account_ = account;
}

CTransaction* CKVEditCopy::StartTransaction(std::unique_ptr<CTransaction> copy, int mode,
                                            int argument, CKVAccount* account) {
  if (copy == nullptr) {
    End();
    return nullptr;
  }
  Reset(mode, argument, account);
  transaction_ = std::move(copy);
  return transaction_.get();
}

CScheduledItem* CKVEditCopy::StartScheduledItem(std::unique_ptr<CScheduledItem> copy, int mode,
                                                int argument, CKVAccount* account) {
  if (copy == nullptr) {
    End();
    return nullptr;
  }
  Reset(mode, argument, account);
  scheduledItem_ = std::move(copy);
  return scheduledItem_.get();
}

void CKVEditCopy::End() { Reset(kNoMode, 0, nullptr); }

// Without the IsOpen test, a closed edit would match kNoMode.
bool CKVEditCopy::IsFor(int mode) const { return IsOpen() && mode_ == mode; }
