#include "CKVNamedList.h"

#include <string>

#include "platform/kernel.h"

CKVNamedItem* CKVNamedList::FindByName(const char* name) const {
  if (name == nullptr) return nullptr;
  const std::string stored = CKVNamedItem::StoredName(name);
  for (int i = 0; CKVNamedItem* item = GetNamedAt(i); ++i)
    if (platform::CompareNoCase1252(item->GetName(), stored.c_str()) == 0) return item;
  return nullptr;
}

CKVNamedItem* CKVNamedList::FindByUid(const ItemUid& uid) const {
  const int index = IndexOfUid(uid);
  return index < 0 ? nullptr : GetNamedAt(index);
}

int CKVNamedList::IndexOfUid(const ItemUid& uid) const {
  for (int i = 0; CKVNamedItem* item = GetNamedAt(i); ++i)
    if (item->GetUid() == uid) return i;
  return -1;
}

int CKVNamedList::DeleteAt(int index) {
  CKVItem* item = GetAt(index);
  if (item == nullptr) return 1;
  return Delete(item, true);
}
