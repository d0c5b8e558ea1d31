/*
 * Makes one occurrence of a scheduled item by copying the item's template record, or an empty
 * record when there is no item, and dating it on the due date. Its memory comes from one shared
 * pool, to which the delete operators return it.
 */
#include "CUpcomingTransItem.h"

#include "CScheduledItem.h"
#include "RecordPool.h"

namespace {

const CTransaction::Record& TemplateOf(const CScheduledItem* item) {
  if (item != nullptr) return item->GetRecord();
  // Static because the function returns a reference, which must still hold when the base
  // constructor copies from it.
  static const CTransaction::Record empty = [] {
    CTransaction::Record record;
    record.splitIndex = CTransaction::kNoSplitIndex;
    return record;
  }();
  return empty;
}

RecordPool& Pool() {
  // Never destroyed: occurrences held by statics may go after it would.
  static RecordPool* pool = new RecordPool(sizeof(CUpcomingTransItem));
  return *pool;
}

}  // namespace

CUpcomingTransItem::CUpcomingTransItem(CScheduledItem* item, std::uint32_t dueDate)
    : CTransaction(TemplateOf(item), dueDate, DatedAsGiven{}), m_dueDate(dueDate), m_item(item) {}

void* CUpcomingTransItem::operator new(std::size_t size) { return Pool().AllocateOrNew(size); }

void* CUpcomingTransItem::operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
  return Pool().AllocateOrNew(size, tag);
}

void CUpcomingTransItem::operator delete(void* memory) { Pool().FreeOrDelete(memory); }

// Called by the language when a constructor throws after the nothrow new.
void CUpcomingTransItem::operator delete(void* memory, const std::nothrow_t&) noexcept {
  operator delete(memory);
}
