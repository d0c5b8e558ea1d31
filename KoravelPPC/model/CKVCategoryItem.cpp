/*
 * Keeps a category's own fields on top of the named item, and marks the item modified in each
 * setter here. A zero m_parent makes it top-level, so GetFullName needs the list only to find a
 * sub-category's parent.
 */
#include "CKVCategoryItem.h"

#include "CKVArchive.h"
#include "CKVCategoryList.h"

CKVCategoryItem::CKVCategoryItem(const char* name) {
  SetName(name);
  ItemUid::Generate(MutableUid());
  SetModified();
}

CKVCategoryItem::CKVCategoryItem(const char* name, const ItemUid& parent) : CKVCategoryItem(name) {
  m_parent = parent;
}

ItemUid* CKVCategoryItem::GetParentUid(ItemUid* out) const {
  if (out != nullptr) *out = m_parent;
  return out;
}

void CKVCategoryItem::SetParentUid(const ItemUid& parent) {
  m_parent = parent;
  SetModified();
}

void CKVCategoryItem::SetBudget(std::int64_t amount) {
  m_budget = amount;
  SetModified();
}

void CKVCategoryItem::SetIcon(std::uint16_t icon) {
  m_icon = icon;
  SetModified();
}

std::string CKVCategoryItem::GetFullName(const CKVCategoryList& list) const {
  if (IsTopLevel()) return GetName();
  const CKVCategoryItem* parent = list.FindByUid(m_parent);
  if (parent == nullptr) return std::string();
  return std::string(parent->GetName()) + ":" + GetName();
}

int CKVCategoryItem::Serialize(CKVArchive& archive) {
  std::uint32_t closing = 0;
  // The order of these calls is the file layout, the same for load and save. The first failure
  // stops the chain, with the fields before it already read; the closing dword is saved as 0 and
  // ignored on load.
  if (CKVItem::Serialize(archive) != 0 || SerializeIdAndName(archive) != 0 ||
      archive.SerializeUid(m_parent) != 0 || archive.SerializeByte(m_reserved) != 0 ||
      archive.SerializeInt64(m_budget) != 0 || archive.SerializeWord(m_icon) != 0)
    return 1;
  return archive.SerializeDword(closing);
}
