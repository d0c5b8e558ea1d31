#include "CKVPayeeLookUpList.h"

#include <string>

#include "CKVArchive.h"

CKVPayeeLookUpList::CKVPayeeLookUpList() {
  SetTypeName("CPayeeLookupItem");
  SetHeaderWords(0xFFFF, 0x0100);
}

int CKVPayeeLookUpList::Serialize(CKVArchive& archive) {
  return SerializeItems(archive, [] { return new CKVPayeeLookUpItem(); });
}

// Rules are learned, never typed: a full list learns no more names, and the
// downloads keep the bank's text.
CKVPayeeLookUpItem* CKVPayeeLookUpList::Add(const char* downloadedName, const char* payeeName) {
  if (GetNodeCount() >= kMaxFileItems) return nullptr;
  auto* item = new CKVPayeeLookUpItem(downloadedName, payeeName);
  CKVItemList::Add(item);
  return item;
}

CKVPayeeLookUpItem* CKVPayeeLookUpList::FindByDownloadedName(const char* text) const {
  if (text == nullptr) return nullptr;
  const std::string stored = CKVNamedItem::StoredName(text);
  for (int i = 0; CKVItem* item = GetAt(i); ++i)
    if (stored == item->GetName()) return static_cast<CKVPayeeLookUpItem*>(item);
  return nullptr;
}
