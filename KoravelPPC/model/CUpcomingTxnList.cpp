#include "CUpcomingTxnList.h"

#include <algorithm>
#include <cstdint>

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

namespace {

struct SortKey {
  std::uint32_t due;
  std::uint32_t position;
};

}  // namespace

// Inserting one after the other puts each before the equal ones already
// there: the last of equal due dates comes first. The sort reads due dates
// kept beside the positions, not the occurrences themselves, in memory
// kept from one list to the next (new memory costs a fault a page).
void CUpcomingTxnList::InsertAllSorted(std::span<CUpcomingTransItem* const> occurrences) {
  if (GetCount(true) != 0) {
    for (CUpcomingTransItem* occurrence : occurrences) InsertSorted(occurrence);
    return;
  }
  thread_local std::vector<SortKey> keys;
  keys.clear();
  for (std::size_t i = 0; i < occurrences.size(); ++i)
    if (occurrences[i] != nullptr) keys.push_back({occurrences[i]->GetDueDate(), static_cast<std::uint32_t>(i)});
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    return a.due != b.due ? a.due < b.due : a.position > b.position;
  });
  std::vector<CKVItem*> sorted;
  sorted.reserve(keys.size());
  for (const SortKey& key : keys) sorted.push_back(occurrences[key.position]);
  const std::size_t count = sorted.size();
  ReplaceAll(std::move(sorted), count);
}

int CUpcomingTxnList::GetItemState(const CUpcomingTransItem* occurrence) {
  const CScheduledItem* item = occurrence != nullptr ? occurrence->GetScheduledItem() : nullptr;
  if (item == nullptr) return kNoSchedule;
  return occurrence->GetDueDate() == item->GetNextDate() ? kFirstPending : kOutOfOrder;
}
