// The scheduled items of the data set ("ScheduledTransList.lst"); no
// defaults, so a missing file gives an empty list.
#pragma once

#include "CKVItemList.h"
#include "CScheduledItem.h"

class CScheduledList : public CKVItemList {
 public:
  CScheduledList();

  int Serialize(CKVArchive& archive) override;

  CScheduledItem* GetScheduledAt(int index) const { return static_cast<CScheduledItem*>(GetAt(index)); }
};
