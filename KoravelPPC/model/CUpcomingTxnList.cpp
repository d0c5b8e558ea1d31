#include "CUpcomingTxnList.h"

#include <algorithm>

#include "CScheduledItem.h"

CUpcomingTxnList::CUpcomingTxnList() {
  SetTypeName("CUpcomingTxnItemItem");
  SetHeaderWords(0xFFFF, 0);
}

// The list is in due-date order: a binary search finds the first item due
// at the same time or later.
int CUpcomingTxnList::InsertSorted(CUpcomingTransItem* occurrence) {
  if (occurrence == nullptr) return 0;
  int lo = 0;
  int hi = GetCount();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const CUpcomingTransItem* present = GetUpcomingAt(mid);
    if (present != nullptr && present->GetDueDate() < occurrence->GetDueDate())
      lo = mid + 1;
    else
      hi = mid;
  }
  InsertAt(lo, occurrence);
  return 0;
}

// Inserting one after the other puts each before the equal ones already
// there: the last of equal due dates comes first.
void CUpcomingTxnList::InsertAllSorted(std::vector<CUpcomingTransItem*> occurrences) {
  std::erase(occurrences, nullptr);
  if (GetCount(true) != 0) {
    for (CUpcomingTransItem* occurrence : occurrences) InsertSorted(occurrence);
    return;
  }
  std::reverse(occurrences.begin(), occurrences.end());
  std::stable_sort(occurrences.begin(), occurrences.end(), [](const CUpcomingTransItem* a, const CUpcomingTransItem* b) {
    return a->GetDueDate() < b->GetDueDate();
  });
  Reserve(occurrences.size());
  for (CUpcomingTransItem* occurrence : occurrences) Add(occurrence);
}

int CUpcomingTxnList::GetItemState(const CUpcomingTransItem* occurrence) {
  const CScheduledItem* item = occurrence != nullptr ? occurrence->GetScheduledItem() : nullptr;
  if (item == nullptr) return kNoSchedule;
  return occurrence->GetDueDate() == item->GetNextDate() ? kFirstPending : kOutOfOrder;
}
