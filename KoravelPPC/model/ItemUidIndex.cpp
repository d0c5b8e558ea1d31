#include "ItemUidIndex.h"

#include <cstring>
#include <utility>

std::uint64_t ItemUidIndex::KeyOf(const ItemUid& id) {
  std::uint64_t key = 0;
  std::memcpy(&key, id.bytes, sizeof key);
  return key;
}

// The slot holding the key, else the empty slot where it would go. The
// key's bytes are mixed first: identifiers of one run share their low bytes.
std::size_t ItemUidIndex::SlotOf(std::uint64_t key) const {
  const std::size_t mask = m_slots.size() - 1;
  std::uint64_t hash = key * 0x9E3779B97F4A7C15u;
  hash ^= hash >> 29;
  for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
    const Slot& slot = m_slots[at];
    if (slot.value == kMissing || slot.key == key) return at;
  }
}

std::uint32_t ItemUidIndex::Find(const ItemUid& id) const {
  if (m_slots.empty()) return kMissing;
  return m_slots[SlotOf(KeyOf(id))].value;
}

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
