// Base of the lists of named records: look-ups by name and identifier and
// deletion by position, shared by the class, category, payee, look-up and
// transaction-type lists. Look-ups go through an index of the live items,
// built on the first look-up after a change and kept through additions.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "CKVItemList.h"
#include "CKVNamedItem.h"

class CKVNamedList : public CKVItemList {
 public:
  // The first live item whose name equals `name` without regard to case
  // (`name` cut as the name field would cut it).
  CKVNamedItem* FindByName(const char* name) const;
  // The first live item with the identifier, and its position; -1 for none.
  CKVNamedItem* FindByUid(const ItemUid& uid) const;
  int IndexOfUid(const ItemUid& uid) const;
  // The first deleted item (kept as a tombstone, which transactions may
  // still name) with the identifier, or the name compared as FindByName.
  CKVNamedItem* FindTombstoneByUid(const ItemUid& uid) const;
  CKVNamedItem* FindTombstoneByName(const char* name) const;
  // Marks the live item at `index` deleted; 1 when there is none.
  int DeleteAt(int index);

  CKVNamedItem* GetNamedAt(int index) const { return static_cast<CKVNamedItem*>(GetAt(index)); }

 protected:
  void ItemsChanged(const CKVItem* insertedLive) override;

 private:
  // The name as the look-ups compare it: cut to the field, case folded.
  static std::string NameKey(const char* name);
  bool IsIndexCurrent() const;
  void BuildIndex() const;
  void IndexItem(CKVNamedItem* item) const;

  mutable std::unordered_map<std::string, CKVNamedItem*> m_byName;
  mutable std::unordered_map<ItemUid, CKVNamedItem*, ItemUidHash> m_byUid;
  mutable bool m_indexed = false;
  mutable std::uint64_t m_indexedRenames = 0;
};
