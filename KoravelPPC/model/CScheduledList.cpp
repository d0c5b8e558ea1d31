/*
 * Works out when scheduled items fall due, lists the coming occurrences and moves items on once
 * they are posted. GetNextDate is the single step behind all of this: NextOccurrence repeats it
 * with the item's stored next date as a fixed anchor, while Advance passes the current date as its
 * own anchor and stores the result. GenerateUpcoming merges the series of many items into one
 * ordered list. The value kFinished marks the end of a series throughout, and PurgeFinished
 * removes the items that have reached it.
 */
#include "CScheduledList.h"

#include <algorithm>
#include <new>
#include <vector>

#include "CKVArchive.h"
#include "CUpcomingTxnList.h"
#include "DateUtils.h"

namespace {

constexpr std::uint32_t kDay = 86400;

// The sum is made in 64 bits, so it cannot wrap before the comparison; a sum at or past kFinished
// becomes kFinished.
std::uint32_t AddSeconds(std::uint32_t date, std::uint64_t seconds) {
  const std::uint64_t sum = date + seconds;
  return sum >= CScheduledItem::kFinished ? CScheduledItem::kFinished : static_cast<std::uint32_t>(sum);
}

PalmDateTimeFields Fields(std::uint32_t date) {
  PalmDateTimeFields fields{};
  PalmDateTimeToFields(date, fields);
  return fields;
}

// Moves forward only and leaves the day alone, so callers must fit the day to the new month. Month
// 11 plus 3 is 14, which becomes month 2 of the next year.
void MoveMonths(PalmDateTimeFields& fields, int months) {
  int month = fields.month + months;
  while (month > 12) {
    month -= 12;
    ++fields.year;
  }
  fields.month = static_cast<std::uint16_t>(month);
}

// A later date that would not fit wraps to an earlier one.
std::uint32_t Later(std::uint32_t date, const PalmDateTimeFields& fields) {
  const std::uint32_t result = FieldsToPalmDateTime(fields);
  return result <= date ? CScheduledItem::kFinished : result;
}

}  // namespace

// The type name and the two words are part of the list file's header, so changing them changes the
// file format.
CScheduledList::CScheduledList() {
  SetTypeName("CScheduledItem");
  SetHeaderWords(0xFFFF, 0);
}

int CScheduledList::Serialize(CKVArchive& archive) {
  return SerializeItems(archive, [] { return new CScheduledItem(); });
}

std::uint32_t CScheduledList::GetNextDate(std::uint32_t date, std::uint8_t frequency, std::uint32_t anchor) {
  // Without this check a finished series could be stepped again by its frequency.
  if (date == CScheduledItem::kFinished) return date;
  switch (frequency) {
    case 1: return AddSeconds(date, 7 * kDay);
    case 2: return AddSeconds(date, 14 * kDay);
    case 3: return NextTwiceMonthly(date, anchor);
    case 4: return AddSeconds(date, 28 * kDay);
    case 5: return AddMonthsAnchored(date, 1, anchor);
    case 6: return AddMonthsAnchored(date, 2, anchor);
    case 7: return AddMonthsAnchored(date, 3, anchor);
    case 8: return AddMonthsAnchored(date, 6, anchor);
    case 9: return AddMonthsAnchored(date, 12, anchor);
    default: return CScheduledItem::kFinished;
  }
}

std::uint32_t CScheduledList::AddMonths(std::uint32_t date, int months) {
  PalmDateTimeFields fields = Fields(date);
  MoveMonths(fields, months);
  const int days = GetDaysInMonth(fields.month, fields.year);
  if (fields.day > days) fields.day = static_cast<std::uint16_t>(days);
  return Later(date, fields);
}

std::uint32_t CScheduledList::AddMonthsAnchored(std::uint32_t date, int months, std::uint32_t anchor) {
  const PalmDateTimeFields anchorFields = Fields(anchor);
  // An anchor on the last day of its month means "month end" from then on: February 28, 2025 leads
  // to March 31, not March 28.
  const bool anchorAtMonthEnd = anchorFields.day == GetDaysInMonth(anchorFields.month, anchorFields.year);
  PalmDateTimeFields fields = Fields(date);
  MoveMonths(fields, months);
  const int days = GetDaysInMonth(fields.month, fields.year);
  fields.day = static_cast<std::uint16_t>(anchorFields.day <= days && !anchorAtMonthEnd ? anchorFields.day : days);
  return Later(date, fields);
}

// Decides from the day whether `date` is the occurrence near the anchor or the other one of the
// pair. Near the anchor it steps about half a month on; otherwise it returns to the anchor's day.
// With anchor day 1, March 1 gives March 16, and March 16 gives April 1.
std::uint32_t CScheduledList::NextTwiceMonthly(std::uint32_t date, std::uint32_t anchor) {
  const int anchorDay = Fields(anchor).day;
  PalmDateTimeFields fields = Fields(date);
  const int days = GetDaysInMonth(fields.month, fields.year);
  // The three days of slack cover an anchor day cut short by February: for anchor day 31, February
  // 28 still counts as near, since 31 - 3 = 28.
  if (anchorDay - 3 <= fields.day && fields.day <= anchorDay + 3) {
    if (anchorDay == 15) {
      fields.day = static_cast<std::uint16_t>(days);
      return Later(date, fields);
    }
    // Anchor days 14 and 16 get steps that land on a month boundary: February 14 plus 14 days is
    // February 28, and January 16 plus 16 days is February 1.
    if (fields.month == 2 && anchorDay == 14 && days == 28) return AddSeconds(date, 14 * kDay);
    if (anchorDay == 16 && days == 31) return AddSeconds(date, 16 * kDay);
    return AddSeconds(date, 15 * kDay);
  }
  // From the 16th on, the anchor's day is taken in the next month, before that in the same one:
  // with anchor day 20, May 5 leads to May 20.
  if (fields.day >= 16) MoveMonths(fields, 1);
  const int targetDays = GetDaysInMonth(fields.month, fields.year);
  fields.day = static_cast<std::uint16_t>(anchorDay <= targetDays ? anchorDay : targetDays);
  return Later(date, fields);
}

std::uint32_t CScheduledList::GetLookAheadEnd(int code) {
  const std::uint32_t today = GetToday(kDayBoundaryStart);
  switch (code) {
    case 1: return AddSeconds(today, 7 * kDay);
    case 2: return AddSeconds(today, 14 * kDay);
    case 3: return AddSeconds(today, 21 * kDay);
    case 4: return AddMonths(today, 1);
    case 5: return AddMonths(today, 2);
    case 6: return AddMonths(today, 3);
    case 7: return AddMonths(today, 6);
    case 8: return AddSeconds(today, 365 * kDay);
    default: return today;
  }
}

// `number` counts from 1 and is checked against the remaining count, so a count of 0 gives no
// occurrence. On success `running` already holds the following date; a caller that needs the due
// date must keep it before the call.
int CScheduledList::NextOccurrence(const CScheduledItem& item, std::uint32_t& running, std::uint32_t end,
                                   int number) {
  if (number > item.GetRemainingCount()) return 0;
  if (running == 0) running = item.GetNextDate();
  // A finished series has no occurrence, even in a window that reaches
  // the last representable date.
  if (running == CScheduledItem::kFinished || running > end) return 0;
  running = GetNextDate(running, item.GetFrequency(), item.GetNextDate());
  return 1;
}

int CScheduledList::IsAnyDue() const {
  const std::uint32_t end = GetToday(kDayBoundaryEnd);
  for (int i = 0; const CScheduledItem* item = GetScheduledAt(i); ++i) {
    // The first occurrence is the earliest of its item, so one test per item is enough.
    std::uint32_t running = item->GetNextDate();
    if (NextOccurrence(*item, running, end, 1) == 1) return 1;
  }
  return 0;
}

// The items' series are merged as they are made: earliest due first and,
// of equal due dates, the later item first, which is the list's order
// (InsertAllSorted of the occurrences item by item) whenever no series
// repeats a date; the occurrences then lie in memory in the order listed
// and need no sort.
std::uint16_t CScheduledList::GenerateUpcoming(const ItemUid& account, int lookAheadCode,
                                               CUpcomingTxnList& upcoming) {
  const std::uint32_t end = GetLookAheadEnd(lookAheadCode);
  struct Series {
    std::uint32_t due;
    std::uint32_t running;
    int number;
    int index;
  };
  // std::push_heap keeps the greatest first: the one listed last is "least".
  const auto listedLater = [](const Series& a, const Series& b) {
    return a.due != b.due ? a.due > b.due : a.index < b.index;
  };
  std::vector<Series> series;
  // Saves the due date before NextOccurrence moves `running` on. A series with nothing left in the
  // window is not pushed back, which is what empties the heap and ends the loop.
  const auto start = [&](Series next) {
    next.due = next.running;
    if (NextOccurrence(*GetScheduledAt(next.index), next.running, end, next.number) != 1) return;
    series.push_back(next);
    std::push_heap(series.begin(), series.end(), listedLater);
  };
  for (int i = 0; CScheduledItem* item = GetScheduledAt(i); ++i)
    if (account == kAllAccountsItemUid || account == item->GetAccount()) start({0, item->GetNextDate(), 1, i});
  std::uint16_t count = 0;
  // Kept from one list to the next (new memory costs a fault a page).
  thread_local std::vector<CUpcomingTransItem*> occurrences;
  thread_local std::vector<int> indices;
  occurrences.clear();
  indices.clear();
  bool inListOrder = true;
  Series last{};
  while (!series.empty()) {
    std::pop_heap(series.begin(), series.end(), listedLater);
    Series next = series.back();
    series.pop_back();
    auto* occurrence = new (std::nothrow) CUpcomingTransItem(GetScheduledAt(next.index), next.due);
    if (occurrence == nullptr) continue;
    if (!occurrences.empty() && (next.due < last.due || (next.due == last.due && next.index >= last.index)))
      inListOrder = false;
    occurrences.push_back(occurrence);
    indices.push_back(next.index);
    last = next;
    // The answer stops at 65535 instead of wrapping to 0; the list itself may hold more.
    if (count < 0xFFFF) ++count;
    ++next.number;
    start(next);
  }
  // The whole list can be replaced only if it was empty, as earlier entries would otherwise be
  // lost.
  if (inListOrder && upcoming.GetCount(true) == 0) {
    upcoming.ReplaceAll(std::vector<CKVItem*>(occurrences.begin(), occurrences.end()), occurrences.size());
    return count;
  }
  // Item by item, each series in its order, as the list takes them.
  std::vector<std::size_t> made(occurrences.size());
  for (std::size_t i = 0; i < made.size(); ++i) made[i] = i;
  // A stable sort by item index keeps the occurrences of one item in the due order in which they
  // were made.
  std::stable_sort(made.begin(), made.end(), [&](std::size_t a, std::size_t b) { return indices[a] < indices[b]; });
  std::vector<CUpcomingTransItem*> byItem;
  byItem.reserve(made.size());
  for (std::size_t at : made) byItem.push_back(occurrences[at]);
  upcoming.InsertAllSorted(byItem);
  return count;
}

// Steps the date first and counts afterwards, so that using up the last occurrence overrides the
// new date with kFinished. A count of 2 becomes 1 and keeps its new date; a count of 1 becomes 0
// and finishes. The kNoLimit value is left uncounted, and a count already at 0 does not wrap.
void CScheduledList::Advance(CScheduledItem& item) {
  if (item.GetNextDate() == CScheduledItem::kFinished) return;
  item.SetNextDate(GetNextDate(item.GetNextDate(), item.GetFrequency(), item.GetNextDate()));
  std::uint16_t remaining = item.GetRemainingCount();
  if (remaining != CScheduledItem::kNoLimit) {
    if (remaining > 0) --remaining;
    if (remaining == 0) item.SetNextDate(CScheduledItem::kFinished);
    item.SetRemainingCount(remaining);
  }
  if (item.GetFrequency() == 0) item.SetNextDate(CScheduledItem::kFinished);
}

int CScheduledList::AdvanceAfterPosting(const CUpcomingTransItem* occurrence) {
  if (occurrence != nullptr && occurrence->GetScheduledItem() != nullptr) Advance(*occurrence->GetScheduledItem());
  return 0;
}

int CScheduledList::PurgeFinished(bool includeDeleted) {
  // Collects first and deletes afterwards, so that deleting cannot disturb the walk by index.
  std::vector<CScheduledItem*> finished;
  for (int i = 0; CScheduledItem* item = GetScheduledAt(i); ++i)
    if (item->GetNextDate() == CScheduledItem::kFinished) finished.push_back(item);
  for (CScheduledItem* item : finished) Delete(item, true);
  return GetCount(includeDeleted);
}
