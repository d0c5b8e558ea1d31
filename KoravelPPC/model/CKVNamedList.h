// Base of the lists of named records: look-ups by name and identifier and
// deletion by position, shared by the class, category, payee, look-up and
// transaction-type lists.
#pragma once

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
  // Marks the live item at `index` deleted; 1 when there is none.
  int DeleteAt(int index);

  CKVNamedItem* GetNamedAt(int index) const { return static_cast<CKVNamedItem*>(GetAt(index)); }
};
