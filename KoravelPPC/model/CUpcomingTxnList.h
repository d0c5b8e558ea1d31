// The occurrences of scheduled items due within a look-ahead window, in
// due-date order. The list owns its occurrences, not their scheduled items.
#pragma once

#include <span>
#include <vector>

#include "CKVItemList.h"
#include "CUpcomingTransItem.h"

class CUpcomingTxnList : public CKVItemList {
 public:
  static constexpr int kNoSchedule = 1;
  static constexpr int kFirstPending = 3;
  static constexpr int kOutOfOrder = 4;

  CUpcomingTxnList();

  int Serialize(CKVArchive&) override { return 0; }

  // Before the first occurrence due at the same time or later; a null
  // occurrence is ignored. 0.
  int InsertSorted(CUpcomingTransItem* occurrence);
  // As InsertSorted of each in turn, in one sort.
  void InsertAllSorted(std::span<CUpcomingTransItem* const> occurrences);
  // 3 for the first pending occurrence of its series (only that one may be
  // recorded, skipped or edited), 4 for a later one, 1 without a series.
  static int GetItemState(const CUpcomingTransItem* occurrence);

  CUpcomingTransItem* GetUpcomingAt(int index) const { return static_cast<CUpcomingTransItem*>(GetAt(index)); }
};
