// The category list of the data set ("CategoriesList.lst"), kept in tree
// order: each top-level category followed by its sub-categories, both by
// name without regard to case.
#pragma once

#include <cstdint>

#include "CKVCategoryItem.h"
#include "CKVNamedList.h"

class CKVCategoryList : public CKVNamedList {
 public:
  static constexpr int kYes = 3;
  static constexpr int kNo = 4;

  CKVCategoryList();

  int CreateDefaults() override;
  int Serialize(CKVArchive& archive) override;

  int AddSorted(CKVCategoryItem* item);
  int Sort();

  CKVCategoryItem* FindByUid(const ItemUid& uid) const {
    return static_cast<CKVCategoryItem*>(CKVNamedList::FindByUid(uid));
  }
  CKVCategoryItem* GetCategoryAt(int index) const { return static_cast<CKVCategoryItem*>(GetAt(index)); }
  int FindTopLevelIndex(const char* name) const;
  // The own name (no parent part); empty when none.
  const char* GetNameByUid(const ItemUid& uid) const;
  int CompareOrder(const ItemUid& a, const ItemUid& b) const;
  // "name" or "parent:child" (a further ':' belongs to the child); with
  // `add` the missing categories are made. The zero id when none; a part
  // without a name is never made.
  ItemUid* FindOrAddByText(ItemUid* out, const char* text, bool add);
  int NameExists(const char* parentName, const char* name) const;
  // The live category of that name (without regard to case) under
  // `parent`, or at the top for the zero id; null when none.
  CKVCategoryItem* FindNamedUnder(const ItemUid& parent, const char* name) const;
  int GetChildCode(const ItemUid& uid) const;
  // Whether the category (null: a new one) may stand under `parent` (the
  // zero id: at the top): a parent is a live top-level category other than
  // the category itself, and a category with sub-categories stays at the
  // top, so the tree keeps two levels.
  bool CanTakeParent(const CKVCategoryItem* item, const ItemUid& parent) const;
  int GetExistsCode(const ItemUid& uid) const { return FindByUid(uid) != nullptr ? kYes : kNo; }
  int SetBudget(const ItemUid& uid, std::int64_t amount);
  std::int64_t GetBudget(const ItemUid& uid) const;
  bool IsNoneBudgetChanged() const { return m_noneBudgetChanged != 0; }

 private:
  int TreeIndexFor(const CKVCategoryItem* item) const;
  // The sub-category of that name right after the parent's position.
  CKVCategoryItem* FindChild(int parentIndex, const char* name) const;
  ItemUid AddTopLevel(const char* name);

  std::int64_t m_noneBudget = 0;
  std::uint8_t m_noneBudgetChanged = 0;
};
