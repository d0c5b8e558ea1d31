/*
 * Reads the model's scheduled list into text rows and deletes an item by its row number. Fill
 * remembers the list, and Delete looks the item up there by the same index. Delete leaves rows_ as
 * it was, so Fill must run again before the row numbers are used further.
 */
#include "screens/planning/ScheduledRows.h"

#include "model/Amounts.h"
#include "model/CScheduledList.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/planning/ScheduleViewsResources.h"

bool ScheduledRows::Fill(CScheduledList* list) {
  list_ = list;
  rows_.clear();
  if (list == nullptr) return false;
  // Purging comes before the loop, since a finished item read as a row would shift the later row
  // numbers away from GetScheduledAt's.
  rows_.reserve(static_cast<std::size_t>(list->PurgeFinished(false)));
  for (CKVItem* item : *list) rows_.push_back(RowOf(*static_cast<CScheduledItem*>(item)));
  return true;
}

bool ScheduledRows::Delete(int row) {
  if (list_ == nullptr || row < 0 || row >= Count()) return false;
  CScheduledItem* item = list_->GetScheduledAt(row);
  return item != nullptr && list_->Delete(item, true) == 0;
}

std::u16string ScheduledRows::FrequencyName(int code) {
  if (code < 0 || code >= kFrequencyCount) return {};
  return KVUserMessage::LoadText(kFirstFrequencyNameId + static_cast<UINT>(code));
}

std::u16string ScheduledRows::PayeeText(const CScheduledItem& item) { return kv::Wide(item.CTransaction::GetName()); }

std::u16string ScheduledRows::AmountText(const CScheduledItem& item) {
  char amount[kAmountTextSize] = {};
  FormatAmount(item.GetAmount(), amount, kAmountPlain, '.');
  return kv::Wide(amount);
}

ScheduledRows::Row ScheduledRows::RowOf(const CScheduledItem& item) {
  return Row{PayeeText(item), FrequencyName(item.GetFrequency()), AmountText(item)};
}
