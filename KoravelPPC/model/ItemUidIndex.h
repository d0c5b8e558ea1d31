// Identifiers mapped to numbers in one flat table (open addressing): a
// look-up reads one slot, where a hash map reads a bucket and a node. For
// walks that look up many identifiers among few, such as the categories
// and classes of a report.
#pragma once

#include <cstdint>
#include <vector>

#include "ItemUid.h"

class ItemUidIndex {
 public:
  static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;

  // An identifier already held keeps its first value.
  void Add(const ItemUid& id, std::uint32_t value);
  // The identifier's value; kMissing when it is not held.
  std::uint32_t Find(const ItemUid& id) const;
  std::size_t Count() const { return m_count; }
  void Clear();

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t value = kMissing;
  };

  static std::uint64_t KeyOf(const ItemUid& id);
  std::size_t SlotOf(std::uint64_t key) const;
  void Rehash(std::size_t size);

  std::vector<Slot> m_slots;
  std::size_t m_count = 0;
};
