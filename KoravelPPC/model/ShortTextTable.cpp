#include "ShortTextTable.h"

#include <cstring>
#include <utility>

// Eight bytes at a time, each word mixed in, then a final mix so that both
// the slot (low bits) and the tag (high bits) depend on every byte.
std::uint64_t ShortTextTable::HashOf(std::string_view text) {
  std::uint64_t hash = Seed(text.size());
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) hash = Mix(hash, WordAt(text.data() + at));
  // The last bytes put together in a register: a short copy into a word
  // in memory would make the word's read wait.
  if (at < text.size()) {
    std::uint64_t word = 0;
    for (std::size_t shift = 0; at < text.size(); ++at, shift += 8)
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[at])) << shift;
    hash = Mix(hash, word);
  }
  return Finish(hash);
}

void ShortTextTable::Add(std::string_view text, std::uint64_t hash, std::uint32_t value) {
  if (value == kMissing) return;
  if (!Fits(m_count + 1, m_slots.size())) Rehash(m_slots.size() < 32 ? 64 : m_slots.size() * 2);
  Slot& slot = m_slots[SlotOf(hash, TagOf(hash), text)];
  if (slot.value != kMissing) return;
  slot.tag = TagOf(hash);
  slot.value = value;
  slot.textAt = static_cast<std::uint32_t>(m_texts.size());
  slot.length = static_cast<std::uint32_t>(text.size());
  m_texts.append(text);
  ++m_count;
}

void ShortTextTable::Reserve(std::size_t count) {
  std::size_t size = 64;
  while (!Fits(count, size)) size *= 2;
  if (size > m_slots.size()) Rehash(size);
}

// `size` slots, a power of two, every text put again where it now goes.
void ShortTextTable::Rehash(std::size_t size) {
  const std::vector<Slot> previous = std::exchange(m_slots, std::vector<Slot>(size));
  const std::size_t mask = size - 1;
  for (const Slot& slot : previous) {
    if (slot.value == kMissing) continue;
    const std::string_view text(m_texts.data() + slot.textAt, slot.length);
    std::size_t at = static_cast<std::size_t>(HashOf(text)) & mask;
    while (m_slots[at].value != kMissing) at = (at + 1) & mask;
    m_slots[at] = slot;
  }
}

void ShortTextTable::Clear() {
  m_slots.clear();
  m_texts.clear();
  m_count = 0;
}
