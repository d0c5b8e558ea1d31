// One occurrence of a scheduled item within a look-ahead window: a copy of
// the item's template dated on the due date, and the item it belongs to.
// Never stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "CTransaction.h"

class CScheduledItem;

class CUpcomingTransItem : public CTransaction {
 public:
  // The scheduled item is not owned; null gives an empty occurrence.
  CUpcomingTransItem(CScheduledItem* item, std::uint32_t dueDate);

  int Serialize(CKVArchive&) override { return 0; }

  // A list makes its occurrences by the thousand and frees them together:
  // they come from a pool of their own, side by side in the order made.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept;
  static void operator delete(void* memory);
  static void operator delete(void* memory, const std::nothrow_t& tag) noexcept;

  CScheduledItem* GetScheduledItem() const { return m_item; }
  std::uint32_t GetDueDate() const { return m_dueDate; }

 private:
  std::uint32_t m_dueDate;
  CScheduledItem* m_item;
};
