// The item the transaction editor has open, as its sub-views change it: a
// register transaction, or a scheduled item (whose setters are its own).
#pragma once

#include <cstdint>

#include "model/CSplitArray.h"

class CKVAccount;
class CScheduledItem;
class CTransaction;

class EditedItem {
 public:
  // The model's open edit; not open when there is none.
  static EditedItem FromModel();
  // The transaction when there is one, else the scheduled item; `account`
  // is the one the item will be stored in.
  EditedItem(CTransaction* transaction, CScheduledItem* scheduledItem, CKVAccount* account = nullptr);

  bool IsOpen() const { return transaction_ != nullptr || scheduledItem_ != nullptr; }
  bool IsScheduled() const { return transaction_ == nullptr && scheduledItem_ != nullptr; }
  // Null while none is known.
  CKVAccount* Account() const { return account_; }

  // The amount as stored: its magnitude, the sign coming from the type.
  std::int64_t GetAmount() const;
  void SetAmount(std::int64_t amount);
  void GetSplits(CSplitArray& lines) const;
  void SetSplits(const CSplitArray& lines);

 private:
  const CTransaction* Record() const;

  CTransaction* transaction_ = nullptr;
  CScheduledItem* scheduledItem_ = nullptr;
  CKVAccount* account_ = nullptr;
};
