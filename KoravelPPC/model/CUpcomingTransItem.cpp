#include "CUpcomingTransItem.h"

#include "CScheduledItem.h"

namespace {

CTransaction::Record TemplateOf(const CScheduledItem* item) {
  if (item != nullptr) return item->GetRecord();
  CTransaction::Record empty;
  empty.splitIndex = CTransaction::kNoSplitIndex;
  return empty;
}

}  // namespace

CUpcomingTransItem::CUpcomingTransItem(CScheduledItem* item, std::uint32_t dueDate)
    : CTransaction(TemplateOf(item), dueDate), m_dueDate(dueDate), m_item(item) {
  SetDate(dueDate);
}
