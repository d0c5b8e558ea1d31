// A category or sub-category with its monthly budget and icon.
#pragma once

#include <cstdint>
#include <string>

#include "CKVNamedItem.h"

class CKVCategoryList;

class CKVCategoryItem : public CKVNamedItem {
 public:
  static constexpr int kTopLevel = 3;
  static constexpr int kSubCategory = 4;

  CKVCategoryItem() = default;
  // A new top-level category.
  explicit CKVCategoryItem(const char* name);
  // A new sub-category of `parent`.
  CKVCategoryItem(const char* name, const ItemUid& parent);

  int Serialize(CKVArchive& archive) override;

  ItemUid* GetParentUid(ItemUid* out) const;
  const ItemUid& GetParent() const { return m_parent; }
  void SetParentUid(const ItemUid& parent);
  bool IsTopLevel() const { return ItemUid::IsZero(m_parent); }
  std::int64_t GetBudget() const { return m_budget; }
  void SetBudget(std::int64_t amount);
  std::uint16_t GetIcon() const { return m_icon; }
  void SetIcon(std::uint16_t icon);
  // 3 top-level, 4 sub-category; GetSortLevel the other way round.
  int GetLevel() const { return IsTopLevel() ? kTopLevel : kSubCategory; }
  int GetSortLevel() const { return IsTopLevel() ? kSubCategory : kTopLevel; }

  // The own name, or "parent:name" for a sub-category; empty for a
  // sub-category whose parent is not in the list.
  std::string GetFullName(const CKVCategoryList& list) const;

  // For built-in categories, which carry fixed identifiers.
  void AssignUid(const ItemUid& uid) { SetUid(uid); }

 private:
  ItemUid m_parent = kNoItemUid;
  std::uint8_t m_reserved = 0;
  std::int64_t m_budget = 0;
  std::uint16_t m_icon = 0;
};
