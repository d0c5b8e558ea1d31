/*
 * Keeps categories as a flat list in tree order: a top-level item is followed by its own
 * sub-categories, and both levels are sorted by name without regard to case. TreeIndexFor finds
 * the place that keeps this order, AddSorted inserts there, and Sort rebuilds it. FindChild and
 * GetChildCode rely on it, as they look only at the items right after a parent. The zero
 * identifier stands for no category, whose budget is held in the list itself.
 */
#include "CKVCategoryList.h"

#include <cstring>
#include <string>
#include <vector>

#include "CKVArchive.h"
#include "KVStrings.h"
#include "platform/kernel.h"

namespace {

struct DefaultCategory {
  std::uint16_t number;
  unsigned stringId;
  std::uint16_t parent;  // 0: top-level
  std::uint16_t icon;
};

// A parent's row must come before its children's, as with 139 before 148, because TreeIndexFor
// looks the parent up in the list as each child is added.
constexpr DefaultCategory kDefaults[] = {
    {107, 10248, 0, 27},   {108, 10249, 0, 14},   {109, 10250, 108, 14}, {110, 10251, 108, 14},
    {111, 10252, 108, 14}, {114, 10253, 0, 29},   {115, 10254, 0, 54},   {116, 10255, 0, 41},
    {117, 10256, 0, 63},   {118, 10257, 0, 53},   {119, 10258, 0, 44},   {120, 10259, 0, 13},
    {121, 10251, 0, 34},   {124, 10260, 0, 9},    {127, 10261, 0, 46},   {129, 10262, 0, 60},
    {130, 10263, 0, 31},   {131, 10264, 0, 45},   {139, 10265, 0, 21},   {148, 10266, 139, 57},
    {149, 10267, 139, 16}, {150, 10268, 139, 54}, {140, 10269, 0, 38},   {141, 10270, 140, 43},
    {142, 10271, 140, 59}, {143, 10272, 140, 30}, {144, 10273, 140, 58}, {138, 10274, 140, 15},
    {145, 10275, 0, 48},   {146, 10276, 139, 13},
};

bool NameLess(const CKVItem* a, const char* name) {
  return platform::CompareNoCase1252(a->GetName(), name) < 0;
}

}  // namespace

CKVCategoryList::CKVCategoryList() {
  SetTypeName("CCategoryItem");
  SetHeaderWords(0xFFFF, 0x0100);
}

int CKVCategoryList::CreateDefaults() {
  for (const DefaultCategory& row : kDefaults) {
    const std::string name = LoadNarrowString(row.stringId);
    auto* item = row.parent == 0 ? new CKVCategoryItem(name.c_str())
                                 : new CKVCategoryItem(name.c_str(), DefaultItemUid(row.parent));
    // Replaces the identifier generated by the constructor before any child is added, since
    // children name their parent by DefaultItemUid(row.parent).
    item->AssignUid(DefaultItemUid(row.number));
    item->SetIcon(row.icon);
    AddSorted(item);
  }
  return 0;
}

int CKVCategoryList::Serialize(CKVArchive& archive) {
  if (SerializeItems(archive, [] { return new CKVCategoryItem(); }) != 0) return 1;
  // The budget for no category and its changed flag follow the items; the other words are saved as
  // 0 and ignored on load.
  std::uint16_t leading = 0;
  std::uint32_t closing1 = 0;
  std::uint32_t closing2 = 0;
  if (archive.SerializeWord(leading) != 0 || archive.SerializeInt64(m_noneBudget) != 0 ||
      archive.SerializeByte(m_noneBudgetChanged) != 0 || archive.SerializeDword(closing1) != 0)
    return 1;
  return archive.SerializeDword(closing2);
}

// Gives the index at which an item joins a list already in tree order. With Auto, Auto:Fuel,
// Auto:Tax, Food, a new Auto:Parking starts after Auto at 1, passes Fuel and stops at 2; Auto:Wash
// passes Tax too and stops at the top-level Food, 3. A top-level item skips sub-categories, and an
// equal name goes before the existing one.
int CKVCategoryList::TreeIndexFor(const CKVCategoryItem* item) const {
  const int live = GetCount(false);
  if (!item->IsTopLevel()) {
    const int parentIndex = IndexOfUid(item->GetParent());
    for (int i = parentIndex < 0 ? 0 : parentIndex + 1; i < live; ++i) {
      const CKVCategoryItem* other = GetCategoryAt(i);
      if (other->IsTopLevel() || !NameLess(other, item->GetName())) return i;
    }
    return live;
  }
  for (int i = 0; i < live; ++i) {
    const CKVCategoryItem* other = GetCategoryAt(i);
    if (other->IsTopLevel() && !NameLess(other, item->GetName())) return i;
  }
  return live;
}

int CKVCategoryList::AddSorted(CKVCategoryItem* item) {
  if (item == nullptr) return 1;
  return InsertAt(TreeIndexFor(item), item) < 0 ? 1 : 0;
}

int CKVCategoryList::Sort() {
  std::vector<CKVCategoryItem*> live;
  for (int i = 0; CKVCategoryItem* item = GetCategoryAt(i); ++i) live.push_back(item);
  CKVCategoryList ordered;
  // The helper list must not own the items, because this list takes them back after the sort.
  ordered.ClearOwnsItems();
  // Top-level items go first, so that a sub-category finds its parent already in place.
  for (CKVCategoryItem* item : live)
    if (item->IsTopLevel()) ordered.AddSorted(item);
  for (CKVCategoryItem* item : live)
    if (!item->IsTopLevel()) ordered.AddSorted(item);
  for (CKVCategoryItem* item : live) Remove(item);
  for (int i = 0; CKVCategoryItem* item = ordered.GetCategoryAt(i); ++i) InsertAt(i, item);
  return 0;
}

int CKVCategoryList::FindTopLevelIndex(const char* name) const {
  if (name == nullptr) return -1;
  const std::string stored = CKVNamedItem::StoredName(name);
  for (int i = 0; CKVCategoryItem* item = GetCategoryAt(i); ++i)
    if (item->IsTopLevel() && platform::CompareNoCase1252(item->GetName(), stored.c_str()) == 0) return i;
  return -1;
}

const char* CKVCategoryList::GetNameByUid(const ItemUid& uid) const {
  const CKVCategoryItem* item = FindByUid(uid);
  return item != nullptr ? item->GetName() : "";
}

int CKVCategoryList::CompareOrder(const ItemUid& a, const ItemUid& b) const {
  // The one met first comes first, so an identifier missing from the list sorts after one that is
  // there. 0 means that neither was found.
  for (int i = 0; CKVCategoryItem* item = GetCategoryAt(i); ++i) {
    if (item->GetUid() == a) return -1;
    if (item->GetUid() == b) return 1;
  }
  return 0;
}

CKVCategoryItem* CKVCategoryList::FindChild(int parentIndex, const char* name) const {
  const std::string stored = CKVNamedItem::StoredName(name);
  for (int i = parentIndex + 1; CKVCategoryItem* item = GetCategoryAt(i); ++i) {
    if (item->IsTopLevel()) break;
    if (platform::CompareNoCase1252(item->GetName(), stored.c_str()) == 0) return item;
  }
  return nullptr;
}

ItemUid CKVCategoryList::AddTopLevel(const char* name) {
  auto* item = new CKVCategoryItem(name);
  AddSorted(item);
  return item->GetUid();
}

// Splits the text at the first colon, so "Auto:Fuel:x" seeks a child "Fuel:x" under Auto. With
// `add`, missing levels are made; without it, a known parent with an unknown child leaves the zero
// identifier, not the parent's.
ItemUid* CKVCategoryList::FindOrAddByText(ItemUid* out, const char* text, bool add) {
  if (out == nullptr) return out;
  *out = kNoItemUid;
  if (text == nullptr) return out;
  const char* colon = std::strchr(text, ':');
  const std::string parentName = colon != nullptr ? std::string(text, colon) : std::string(text);
  // A category without a name is never made: "" and ":x" name nothing,
  // "Auto:" names the top-level category.
  if (parentName.empty()) return out;
  if (colon != nullptr && colon[1] == '\0') colon = nullptr;
  int parentIndex = FindTopLevelIndex(parentName.c_str());
  if (parentIndex < 0) {
    if (!add) return out;
    const ItemUid created = AddTopLevel(parentName.c_str());
    if (colon == nullptr) return &(*out = created);
    // AddSorted chose the position, so the new parent's index has to be looked up before its child
    // is sought.
    parentIndex = IndexOfUid(created);
  }
  const CKVCategoryItem* parent = GetCategoryAt(parentIndex);
  if (colon == nullptr) return &(*out = parent->GetUid());
  const char* childName = colon + 1;
  if (const CKVCategoryItem* child = FindChild(parentIndex, childName)) return &(*out = child->GetUid());
  if (add) {
    auto* child = new CKVCategoryItem(childName, parent->GetUid());
    AddSorted(child);
    *out = child->GetUid();
  }
  return out;
}

int CKVCategoryList::NameExists(const char* parentName, const char* name) const {
  if (name == nullptr) return 0;
  // A null parent or the exact text "None" asks about top-level names.
  if (parentName != nullptr && std::strcmp(parentName, "None") != 0) {
    const int parentIndex = FindTopLevelIndex(parentName);
    return parentIndex >= 0 && FindChild(parentIndex, name) != nullptr ? 1 : 0;
  }
  return FindTopLevelIndex(name) >= 0 ? 1 : 0;
}

CKVCategoryItem* CKVCategoryList::FindNamedUnder(const ItemUid& parent, const char* name) const {
  if (name == nullptr) return nullptr;
  if (ItemUid::IsZero(parent)) {
    const int index = FindTopLevelIndex(name);
    return index >= 0 ? GetCategoryAt(index) : nullptr;
  }
  const int parentIndex = IndexOfUid(parent);
  return parentIndex >= 0 ? FindChild(parentIndex, name) : nullptr;
}

int CKVCategoryList::GetChildCode(const ItemUid& uid) const {
  if (ItemUid::IsZero(uid)) return kNo;
  const int index = IndexOfUid(uid);
  if (index < 0) return kNo;
  const CKVCategoryItem* next = GetCategoryAt(index + 1);
  return next != nullptr && next->GetParent() == uid ? kYes : kNo;
}

bool CKVCategoryList::CanTakeParent(const CKVCategoryItem* item, const ItemUid& parent) const {
  if (ItemUid::IsZero(parent)) return true;
  const CKVCategoryItem* parentItem = FindByUid(parent);
  if (parentItem == nullptr || !parentItem->IsTopLevel()) return false;
  if (item == nullptr) return true;
  // An item with children of its own is refused, which keeps the tree at two levels; an item
  // cannot be its own parent either.
  return parentItem != item && GetChildCode(item->GetUid()) != kYes;
}

int CKVCategoryList::SetBudget(const ItemUid& uid, std::int64_t amount) {
  if (ItemUid::IsZero(uid)) {
    // The changed flag is set only when the amount differs. Further down, an unknown identifier is
    // passed over and still returns 0.
    if (amount != m_noneBudget) {
      m_noneBudget = amount;
      m_noneBudgetChanged = 1;
    }
    return 0;
  }
  if (CKVCategoryItem* item = FindByUid(uid)) item->SetBudget(amount);
  return 0;
}

std::int64_t CKVCategoryList::GetBudget(const ItemUid& uid) const {
  if (ItemUid::IsZero(uid)) return m_noneBudget;
  const CKVCategoryItem* item = FindByUid(uid);
  return item != nullptr ? item->GetBudget() : 0;
}
