// Identifiers mapped to numbers in one flat table (open addressing): a
// look-up reads one slot, where a hash map reads a bucket and a node. For
// walks that look up many identifiers among few, such as the categories
// and classes of a report.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "ItemUid.h"

class ItemUidIndex {
 public:
  static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;

  // An identifier already held keeps its first value.
  void Add(const ItemUid& id, std::uint32_t value);
  // The identifier's value; kMissing when it is not held. Inline: reports
  // call it once per share.
  std::uint32_t Find(const ItemUid& id) const {
    if (m_slots.empty()) return kMissing;
    return m_slots[SlotOf(KeyOf(id))].value;
  }
  std::size_t Count() const { return m_count; }
  void Clear();

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t value = kMissing;
  };

  static std::uint64_t KeyOf(const ItemUid& id) {
    std::uint64_t key = 0;
    std::memcpy(&key, id.bytes, sizeof key);
    return key;
  }
  // The slot holding the key, else the empty slot where it would go. The
  // key's bytes are mixed first: identifiers of one run share their low
  // bytes.
  std::size_t SlotOf(std::uint64_t key) const {
    const std::size_t mask = m_slots.size() - 1;
    std::uint64_t hash = key * 0x9E3779B97F4A7C15u;
    hash ^= hash >> 29;
    for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
      const Slot& slot = m_slots[at];
      if (slot.value == kMissing || slot.key == key) return at;
    }
  }
  void Rehash(std::size_t size);

  std::vector<Slot> m_slots;
  std::size_t m_count = 0;
};
