/*
 * An open-addressed hash table: a text starts at the slot its hash picks and moves on, wrapping
 * round, until Find meets it or an empty slot. A null text pointer marks the empty ones.
 */
#include "FitIdSet.h"

#include <bit>
#include <cstring>
#include <functional>

// A power of two lets a mask replace the remainder: a count of 10 gives 36, raised to 64.
FitIdSet::FitIdSet(std::size_t count) : m_slots(std::bit_ceil(count * 2 + 16)) {}

std::size_t FitIdSet::Find(std::string_view text, std::size_t hash) const {
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = m_slots[at];
    if (slot.text == nullptr) return at;
    if (slot.hash == hash && slot.length == text.size() && std::memcmp(slot.text, text.data(), text.size()) == 0)
      return at;
  }
}

bool FitIdSet::Insert(std::string_view text) {
  // Never fuller than half: a search always meets an empty slot.
  if ((m_size + 1) * 2 > m_slots.size()) {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    m_size = 0;
    for (const Slot& slot : old)
      if (slot.text != nullptr) {
        // The mask has changed, so each text is placed anew, by its stored hash.
        m_slots[Find(std::string_view(slot.text, slot.length), slot.hash)] = slot;
        ++m_size;
      }
  }
  const std::size_t hash = std::hash<std::string_view>()(text);
  Slot& slot = m_slots[Find(text, hash)];
  if (slot.text != nullptr) return false;
  // A view without data must not store null, or its slot would still count as empty.
  slot = {text.data() != nullptr ? text.data() : "", hash, text.size()};
  ++m_size;
  return true;
}

bool FitIdSet::Contains(std::string_view text) const {
  if (m_size == 0) return false;
  return m_slots[Find(text, std::hash<std::string_view>()(text))].text != nullptr;
}

void FitIdSet::Prefetch(std::string_view text) const {
  __builtin_prefetch(&m_slots[std::hash<std::string_view>()(text) & (m_slots.size() - 1)]);
}
