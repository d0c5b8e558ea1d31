/*
 * Answers look-ups of live items from two hash maps, one keyed by folded name and one by
 * identifier. The maps are built only when a look-up finds them out of date. ItemsChanged either
 * adds a new item to them or marks them stale, and a moved rename counter makes them stale too.
 * Deleted items are not in the maps, so the tombstone look-ups walk the whole list.
 */
#include "CKVNamedList.h"

#include "platform/kernel.h"

std::string CKVNamedList::NameKey(const char* name) {
  std::string key = CKVNamedItem::StoredName(name);
  for (char& c : key) c = static_cast<char>(platform::FoldCase1252(static_cast<unsigned char>(c)));
  return key;
}

bool CKVNamedList::IsIndexCurrent() const {
  // The counter is shared by all lists, so a rename in one also makes the others rebuild. That
  // costs time but never gives a wrong answer.
  return m_indexed && m_indexedRenames == CKVNamedItem::GetIndexedRenameCount();
}

// The first of equal names or identifiers stays: look-ups find the first.
void CKVNamedList::IndexItem(CKVNamedItem* item) const {
  // From here on, a changed name or identifier of this item moves the counter.
  item->MarkIndexed();
  m_byName.emplace(NameKey(item->GetName()), item);
  m_byUid.emplace(item->GetUid(), item);
}

void CKVNamedList::BuildIndex() const {
  m_byName.clear();
  m_byUid.clear();
  for (int i = 0; CKVNamedItem* item = GetNamedAt(i); ++i) IndexItem(item);
  m_indexed = true;
  m_indexedRenames = CKVNamedItem::GetIndexedRenameCount();
}

// An item added last, or one whose name and identifier are new, leaves the
// index right; anything else builds it again on the next look-up.
void CKVNamedList::ItemsChanged(const CKVItem* insertedLive) {
  if (!IsIndexCurrent() || insertedLive == nullptr) {
    m_indexed = false;
    return;
  }
  auto* item = const_cast<CKVNamedItem*>(static_cast<const CKVNamedItem*>(insertedLive));
  // The new item may stand before the one already mapped, and emplace would keep the old one. Only
  // a rebuild in list order settles which comes first.
  if (m_byName.count(NameKey(item->GetName())) != 0 || m_byUid.count(item->GetUid()) != 0) {
    m_indexed = false;
    return;
  }
  IndexItem(item);
}

CKVNamedItem* CKVNamedList::FindByName(const char* name) const {
  if (name == nullptr) return nullptr;
  if (!IsIndexCurrent()) BuildIndex();
  const auto found = m_byName.find(NameKey(name));
  return found != m_byName.end() ? found->second : nullptr;
}

CKVNamedItem* CKVNamedList::FindByUid(const ItemUid& uid) const {
  if (!IsIndexCurrent()) BuildIndex();
  const auto found = m_byUid.find(uid);
  return found != m_byUid.end() ? found->second : nullptr;
}

CKVNamedItem* CKVNamedList::FindTombstoneByUid(const ItemUid& uid) const {
  for (auto it = BeginIncludingDeleted(); it != end(); ++it) {
    auto* item = static_cast<CKVNamedItem*>(*it);
    if (item->IsDeleted() && item->GetUid() == uid) return item;
  }
  return nullptr;
}

CKVNamedItem* CKVNamedList::FindTombstoneByName(const char* name) const {
  if (name == nullptr) return nullptr;
  const std::string key = NameKey(name);
  for (auto it = BeginIncludingDeleted(); it != end(); ++it) {
    auto* item = static_cast<CKVNamedItem*>(*it);
    if (item->IsDeleted() && NameKey(item->GetName()) == key) return item;
  }
  return nullptr;
}

int CKVNamedList::IndexOfUid(const ItemUid& uid) const {
  const CKVNamedItem* item = FindByUid(uid);
  // The map gives the item, not its place, so the position is asked of the list.
  return item != nullptr ? IndexOf(item) : -1;
}

int CKVNamedList::DeleteAt(int index) {
  CKVItem* item = GetAt(index);
  if (item == nullptr) return 1;
  return Delete(item, true);
}
