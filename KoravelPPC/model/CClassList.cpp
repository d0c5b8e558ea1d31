/*
 * Manages the list of classes: its defaults, lookups by name or identifier, and budgets. The zero
 * identifier stands for having no class, and its budget is held by the list itself, as there is no
 * item to carry it.
 */
#include "CClassList.h"

#include <cstring>

#include "CKVArchive.h"
#include "KVStrings.h"
#include "KVText.h"

namespace {

struct DefaultClass {
  std::uint16_t number;
  unsigned stringId;
};

constexpr DefaultClass kDefaults[] = {{101, 10277}, {102, 10278}};

}  // namespace

CClassList::CClassList() {
  SetTypeName("CClassItem");
  SetHeaderWords(0xFFFF, 0);
}

int CClassList::CreateDefaults() {
  // The defaults take identifiers derived from their row numbers instead of newly generated ones.
  for (const DefaultClass& row : kDefaults)
    Add(new CClassItem(LoadNarrowString(row.stringId).c_str(), DefaultItemUid(row.number)));
  return 0;
}

int CClassList::Serialize(CKVArchive& archive) {
  return SerializeItems(archive, [] { return new CClassItem(); });
}

int CClassList::GetNameById(const ItemUid& uid, char* out) const {
  const CKVNamedItem* item = FindByUid(uid);
  // An unknown identifier empties the field, which must have room for kNameSize characters.
  if (out != nullptr) CopyToField(out, CKVNamedItem::kNameSize, item != nullptr ? item->GetName() : "");
  return item != nullptr ? 1 : 0;
}

int CClassList::FindIdByName(const char* name, ItemUid* out) const {
  const CKVNamedItem* item = FindByName(name);
  // Leaves out untouched when nothing is found; GetOrAddId relies on this to return kNoItemUid.
  if (item == nullptr) return 0;
  item->GetId(out);
  return 1;
}

ItemUid* CClassList::GetOrAddId(ItemUid* out, const char* name, bool add) {
  if (out == nullptr) return out;
  *out = kNoItemUid;
  if (name == nullptr || name[0] == '\0') return out;
  // Looking up first keeps an existing name from being added twice.
  if (FindIdByName(name, out) == 1) return out;
  if (add) {
    auto* item = new CClassItem(name);
    AddSorted(item);
    item->GetId(out);
  }
  return out;
}

int CClassList::SetBudget(const ItemUid& uid, std::int64_t amount) {
  if (ItemUid::IsZero(uid)) {
    m_noClassBudget = amount;
    return 0;
  }
  // An unknown identifier changes nothing, and the result is still 0.
  if (auto* item = static_cast<CClassItem*>(FindByUid(uid))) item->SetBudget(amount);
  return 0;
}

std::int64_t CClassList::GetBudget(const ItemUid& uid) const {
  if (ItemUid::IsZero(uid)) return m_noClassBudget;
  const auto* item = static_cast<const CClassItem*>(FindByUid(uid));
  return item != nullptr ? item->GetBudget() : 0;
}
