// One occurrence of a scheduled item within a look-ahead window: a copy of
// the item's template dated on the due date, and the item it belongs to.
// Never stored.
#pragma once

#include <cstdint>

#include "CTransaction.h"

class CScheduledItem;

class CUpcomingTransItem : public CTransaction {
 public:
  // The scheduled item is not owned; null gives an empty occurrence.
  CUpcomingTransItem(CScheduledItem* item, std::uint32_t dueDate);

  int Serialize(CKVArchive&) override { return 0; }

  CScheduledItem* GetScheduledItem() const { return m_item; }
  std::uint32_t GetDueDate() const { return m_dueDate; }

 private:
  std::uint32_t m_dueDate;
  CScheduledItem* m_item;
};
