// The scheduled items of the data set ("ScheduledTransList.lst"); no
// defaults, so a missing file gives an empty list.
#pragma once

#include <cstdint>

#include "CKVItemList.h"
#include "CScheduledItem.h"

class CUpcomingTransItem;
class CUpcomingTxnList;

class CScheduledList : public CKVItemList {
 public:
  CScheduledList();

  int Serialize(CKVArchive& archive) override;

  CScheduledItem* GetScheduledAt(int index) const { return static_cast<CScheduledItem*>(GetAt(index)); }

  // Recurrence. Every result keeps the time of day of `date`; a result past
  // the last representable date is kFinished, so a series ends instead of
  // restarting in 1904.
  static std::uint32_t GetNextDate(std::uint32_t date, std::uint8_t frequency, std::uint32_t anchor);
  // The day stays unless the target month is shorter.
  static std::uint32_t AddMonths(std::uint32_t date, int months);
  // The anchor's day, or the month's last day when the anchor is a month end
  // or its day does not exist in the target month.
  static std::uint32_t AddMonthsAnchored(std::uint32_t date, int months, std::uint32_t anchor);
  // Two occurrences a month, the first on the anchor's day.
  static std::uint32_t NextTwiceMonthly(std::uint32_t date, std::uint32_t anchor);
  // End of a look-ahead window of the upcoming list, from today 00:00:00.
  static std::uint32_t GetLookAheadEnd(int code);
  // 1 when occurrence `number` exists by `end`; `running` (0: start at the
  // item's next date) then moves on to the following occurrence.
  static int NextOccurrence(const CScheduledItem& item, std::uint32_t& running, std::uint32_t end, int number);
  // 1 when some item has an occurrence due by the end of today.
  int IsAnyDue() const;

  // Adds to the list every occurrence due within the look-ahead window of
  // the items of one account (the all-accounts id: of every account).
  // Answers the number added.
  std::uint16_t GenerateUpcoming(const ItemUid& account, int lookAheadCode, CUpcomingTxnList& upcoming);
  // Moves the occurrence's scheduled item on from its stored next date,
  // counting one occurrence off; a series without occurrences left is
  // finished. 0.
  int AdvanceAfterPosting(const CUpcomingTransItem* occurrence);
  static void Advance(CScheduledItem& item);
  // Deletes the finished items (as tombstones); the count afterwards.
  int PurgeFinished(bool includeDeleted);
};
