#include "CKVPayeeLookUpIndex.h"

#include "KVText.h"

CKVPayeeLookUpIndex::CKVPayeeLookUpIndex(CKVPayeeLookUpList& list) : m_list(list) {
  // The first of equal names stays: the list's look-up finds the first.
  for (int i = 0; CKVItem* item = list.GetAt(i); ++i)
    m_byName.emplace(item->GetName(), static_cast<CKVPayeeLookUpItem*>(item));
}

CKVPayeeLookUpItem* CKVPayeeLookUpIndex::Find(const char* downloadedName) const {
  if (downloadedName == nullptr) return nullptr;
  const std::size_t length = FieldLength(downloadedName, CKVNamedItem::kNameSize - 1);
  const auto found = m_byName.find(std::string_view(downloadedName, length));
  return found != m_byName.end() ? found->second : nullptr;
}

CKVPayeeLookUpItem* CKVPayeeLookUpIndex::Learn(const char* downloadedName) {
  CKVPayeeLookUpItem* item = m_list.Add(downloadedName, "");
  if (item != nullptr) m_byName.emplace(item->GetName(), item);
  return item;
}
