#include "CUpcomingTxnList.h"

#include "CScheduledItem.h"

CUpcomingTxnList::CUpcomingTxnList() {
  SetTypeName("CUpcomingTxnItemItem");
  SetHeaderWords(0xFFFF, 0);
}

int CUpcomingTxnList::InsertSorted(CUpcomingTransItem* occurrence) {
  if (occurrence == nullptr) return 0;
  int index = 0;
  for (CKVItem* item = GetFirst(); item != nullptr; item = GetNext(), ++index)
    if (static_cast<CUpcomingTransItem*>(item)->GetDueDate() >= occurrence->GetDueDate()) break;
  InsertAt(index, occurrence);
  return 0;
}

int CUpcomingTxnList::GetItemState(const CUpcomingTransItem* occurrence) {
  const CScheduledItem* item = occurrence != nullptr ? occurrence->GetScheduledItem() : nullptr;
  if (item == nullptr) return kNoSchedule;
  return occurrence->GetDueDate() == item->GetNextDate() ? kFirstPending : kOutOfOrder;
}
