// The class list of the data set ("ClassList.lst").
#pragma once

#include <cstdint>

#include "CClassItem.h"
#include "CKVNamedList.h"

class CClassList : public CKVNamedList {
 public:
  CClassList();

  int CreateDefaults() override;
  int Serialize(CKVArchive& archive) override;

  int AddSorted(CClassItem* item) { return CKVItemList::AddSorted(item); }
  int FindIndex(const ItemUid& uid) const { return IndexOfUid(uid); }
  // 1 and the name copied out (at least 33 bytes); 0 and an empty text.
  int GetNameById(const ItemUid& uid, char* out) const;
  // 1 and the identifier of the class of that name; 0 when none.
  int FindIdByName(const char* name, ItemUid* out) const;
  // The identifier of the class of that name; with `add` a missing class is
  // created. The zero identifier for an empty name or a missing class.
  ItemUid* GetOrAddId(ItemUid* out, const char* name, bool add);
  // The zero identifier stands for transactions without a class.
  int SetBudget(const ItemUid& uid, std::int64_t amount);
  std::int64_t GetBudget(const ItemUid& uid) const;

  CClassItem* GetClassAt(int index) const { return static_cast<CClassItem*>(GetAt(index)); }

 private:
  std::int64_t m_noClassBudget = 0;  // kept in memory only
};
