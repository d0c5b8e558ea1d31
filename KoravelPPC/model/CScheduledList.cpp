#include "CScheduledList.h"

#include "CKVArchive.h"

CScheduledList::CScheduledList() {
  SetTypeName("CScheduledItem");
  SetHeaderWords(0xFFFF, 0);
}

int CScheduledList::Serialize(CKVArchive& archive) {
  return SerializeItems(archive, [] { return new CScheduledItem(); });
}
