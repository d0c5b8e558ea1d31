/*
 * Finds look-up rules through an open-addressed hash table, probing one slot after another. Find
 * and Insert share SlotOf, which returns either the match or the empty slot that ends the search.
 * Learn adds a name to the list and then to the table. Keys are read from the items themselves, so
 * the items must stay alive and keep their names while the index is in use.
 */
#include "CKVPayeeLookUpIndex.h"

#include <functional>

#include "KVText.h"

namespace {

constexpr std::size_t kLeastSlots = 64;

std::string_view NameOf(const CKVItem& item) { return item.GetName(); }

// A downloaded name as the items' name fields keep it.
std::string_view KeyOf(const char* downloadedName) {
  return std::string_view(downloadedName, FieldLength(downloadedName, CKVNamedItem::kNameSize - 1));
}

}  // namespace

CKVPayeeLookUpIndex::CKVPayeeLookUpIndex(CKVPayeeLookUpList& list, std::size_t learning) : m_list(list) {
  std::size_t slots = kLeastSlots;
  // For 100 names the size doubles from 64 to 128 and then 256, the first that leaves the table at
  // most half full.
  const std::size_t names = static_cast<std::size_t>(list.GetNodeCount()) + learning;
  while (slots < 2 * names) slots *= 2;
  m_slots.resize(slots);
  // The first of equal names stays: the list's look-up finds the first.
  for (int i = 0; CKVItem* item = list.GetAt(i); ++i) Insert(static_cast<CKVPayeeLookUpItem*>(item));
}

std::size_t CKVPayeeLookUpIndex::HashOf(std::string_view name) { return std::hash<std::string_view>()(name); }

const CKVPayeeLookUpIndex::Slot& CKVPayeeLookUpIndex::SlotOf(std::string_view name, std::size_t hash) const {
  const std::size_t mask = m_slots.size() - 1;
  // The loop needs no other end, because a table at most half full has an empty slot to stop at.
  // The mask wraps the position only because the size is a power of two.
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = m_slots[at];
    if (slot.item == nullptr || (slot.hash == hash && NameOf(*slot.item) == name)) return slot;
  }
}

void CKVPayeeLookUpIndex::Insert(CKVPayeeLookUpItem* item) {
  const std::string_view name = NameOf(*item);
  const std::size_t hash = HashOf(name);
  Slot& slot = const_cast<Slot&>(SlotOf(name, hash));
  if (slot.item != nullptr) return;
  slot = Slot{hash, item};
  // With 64 slots the 33rd name makes 66 > 64 and the table doubles. Growing replaces the slots,
  // so the reference must not be used afterwards.
  if (2 * ++m_count > m_slots.size()) Grow();
}

void CKVPayeeLookUpIndex::Grow() {
  std::vector<Slot> old(2 * m_slots.size());
  old.swap(m_slots);
  const std::size_t mask = m_slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.item == nullptr) continue;
    // The names are already distinct, so the kept hash is enough to place them again.
    std::size_t at = slot.hash & mask;
    while (m_slots[at].item != nullptr) at = (at + 1) & mask;
    m_slots[at] = slot;
  }
}

CKVPayeeLookUpItem* CKVPayeeLookUpIndex::Find(const char* downloadedName) const {
  if (downloadedName == nullptr) return nullptr;
  const std::string_view name = KeyOf(downloadedName);
  // A miss ends at an empty slot, whose item is null.
  return SlotOf(name, HashOf(name)).item;
}

void CKVPayeeLookUpIndex::Prefetch(const char* downloadedName) const {
  if (downloadedName == nullptr) return;
  __builtin_prefetch(&m_slots[HashOf(KeyOf(downloadedName)) & (m_slots.size() - 1)]);
}

CKVPayeeLookUpItem* CKVPayeeLookUpIndex::Learn(const char* downloadedName) {
  CKVPayeeLookUpItem* item = m_list.Add(downloadedName, "");
  if (item != nullptr) Insert(item);
  return item;
}
