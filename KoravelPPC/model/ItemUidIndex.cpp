#include "ItemUidIndex.h"

#include <utility>

void ItemUidIndex::Add(const ItemUid& id, std::uint32_t value) {
  if (value == kMissing) return;
  if ((m_count + 1) * 2 > m_slots.size()) Rehash(m_slots.size() < 16 ? 32 : m_slots.size() * 2);
  const std::uint64_t key = KeyOf(id);
  Slot& slot = m_slots[SlotOf(key)];
  if (slot.value != kMissing) return;
  slot = Slot{key, value};
  ++m_count;
}

// `size` slots, a power of two, every key put again where it now goes.
void ItemUidIndex::Rehash(std::size_t size) {
  const std::vector<Slot> previous = std::exchange(m_slots, std::vector<Slot>(size));
  for (const Slot& slot : previous)
    if (slot.value != kMissing) m_slots[SlotOf(slot.key)] = slot;
}

void ItemUidIndex::Clear() {
  m_slots.clear();
  m_count = 0;
}
