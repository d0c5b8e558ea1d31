/*
 * Lets callers read and change the amount and splits of the open item without asking which kind it
 * is. Reads go through one common record, while writes branch to the item's own setter. With
 * nothing open, reads give zero or no splits and writes do nothing.
 */
#include "screens/accounts/EditedItem.h"

#include "model/CKVModel.h"
#include "model/CScheduledItem.h"
#include "model/CTransaction.h"

EditedItem EditedItem::FromModel() {
  const CKVModel& model = CKVModel::GetInstance();
  return EditedItem(model.GetEditTransaction(), model.GetEditScheduledItem(), model.GetEditorAccount());
}

// A scheduled item is dropped when a transaction is given, so at most one of the two pointers is
// set.
EditedItem::EditedItem(CTransaction* transaction, CScheduledItem* scheduledItem, CKVAccount* account)
    : transaction_(transaction),
      scheduledItem_(transaction == nullptr ? scheduledItem : nullptr),
      account_(account) {}

const CTransaction* EditedItem::Record() const {
  if (transaction_ != nullptr) return transaction_;
  return scheduledItem_;
}

std::int64_t EditedItem::GetAmount() const { return IsOpen() ? Record()->GetAmount() : 0; }

void EditedItem::SetAmount(std::int64_t amount) {
  if (transaction_ != nullptr)
    transaction_->SetAmount(amount);
  else if (scheduledItem_ != nullptr)
    scheduledItem_->SetAmount(amount);
}

void EditedItem::GetSplits(CSplitArray& lines) const {
  if (IsOpen())
    Record()->GetSplits(lines);
  else
    lines = CSplitArray();
}

void EditedItem::SetSplits(const CSplitArray& lines) {
  if (transaction_ != nullptr)
    transaction_->SetSplits(lines);
  else if (scheduledItem_ != nullptr)
    scheduledItem_->SetSplits(lines);
}
