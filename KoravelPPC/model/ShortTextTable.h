// Texts mapped to numbers in one flat table (open addressing) of small
// slots, the texts one after the other beside it: a look-up reads a slot
// and, when the slot's tag matches, its text, instead of a bucket and a
// node elsewhere in memory. For walks that look up many texts among many,
// such as the payees of a report: the slots of 20,000 texts take 512 KiB.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class ShortTextTable {
 public:
  static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;

  static std::uint64_t HashOf(std::string_view text);
  // HashOf a text that zero bytes follow up to a whole word, read a word
  // at a time.
  static std::uint64_t HashOfWords(std::string_view text) {
    std::uint64_t hash = Seed(text.size());
    for (std::size_t at = 0; at < text.size(); at += sizeof(std::uint64_t)) hash = Mix(hash, WordAt(text.data() + at));
    return Finish(hash);
  }

  // A text already held keeps its first value.
  void Add(std::string_view text, std::uint32_t value) { Add(text, HashOf(text), value); }
  // The same, with the text's HashOf.
  void Add(std::string_view text, std::uint64_t hash, std::uint32_t value);
  // The text's value; kMissing when it is not held.
  std::uint32_t Find(std::string_view text) const { return Find(text, HashOf(text)); }
  // The same, with the text's HashOf.
  std::uint32_t Find(std::string_view text, std::uint64_t hash) const {
    if (m_slots.empty()) return kMissing;
    return m_slots[SlotOf(hash, TagOf(hash), text)].value;
  }
  // Asks for the memory a Find of a text of this HashOf reads first.
  // Without a branch: GCC 12 drops a prefetch behind `if (!empty())`. An
  // empty table asks for its null data, which a prefetch ignores.
  void Prefetch(std::uint64_t hash) const {
    const std::size_t size = m_slots.size();
    __builtin_prefetch(m_slots.data() + (static_cast<std::size_t>(hash) & (size - (size != 0))));
  }
  // Reads the first slot a Find of a text of this HashOf reads (Prefetch
  // it first) and asks for the text that slot holds. Without a branch, as
  // Prefetch: an empty table reads a slot of its own. GCC 12 drops a
  // prefetch of an address it loaded unless the address passes an asm.
  void PrefetchText(std::uint64_t hash) const {
    static constexpr Slot kNoSlot{};
    const std::size_t size = m_slots.size();
    const Slot* slots = size == 0 ? &kNoSlot : m_slots.data();
    const char* text = m_texts.data() + slots[static_cast<std::size_t>(hash) & (size - (size != 0))].textAt;
    asm volatile("" : "+r"(text));
    __builtin_prefetch(text);
  }
  // Room for this many texts without growing.
  void Reserve(std::size_t count);
  std::size_t Count() const { return m_count; }
  void Clear();

 private:
  // Four to a cache line, none across two.
  struct alignas(16) Slot {
    std::uint32_t tag = 0;
    std::uint32_t value = kMissing;
    std::uint32_t textAt = 0;  // in m_texts
    std::uint32_t length = 0;
  };
  // At most 5 slots in 8 in use: a look-up mostly stays in its first line.
  static bool Fits(std::size_t count, std::size_t slots) { return count * 8 <= slots * 5; }

  static std::uint64_t Seed(std::size_t length) { return length * 0x9E3779B97F4A7C15u; }
  static std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9u;
    return hash ^ (hash >> 31);
  }
  static std::uint64_t Finish(std::uint64_t hash) {
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDu;
    return hash ^ (hash >> 33);
  }
  // The bytes of a word from the first in its lowest bits, as HashOf puts
  // the last ones together.
  static std::uint64_t WordAt(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
  }
  static std::uint32_t TagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  // Word by word, then byte by byte: for texts this short a call to memcmp
  // costs more than the comparison.
  static bool SameShortText(const char* held, std::string_view text) {
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
      std::uint64_t a, b;
      std::memcpy(&a, held + at, sizeof a);
      std::memcpy(&b, text.data() + at, sizeof b);
      if (a != b) return false;
    }
    for (; at < text.size(); ++at)
      if (held[at] != text[at]) return false;
    return true;
  }
  bool Holds(const Slot& slot, std::uint32_t tag, std::string_view text) const {
    return slot.tag == tag && slot.length == text.size() && SameShortText(m_texts.data() + slot.textAt, text);
  }
  // The slot holding the text, else the empty slot where it would go.
  std::size_t SlotOf(std::uint64_t hash, std::uint32_t tag, std::string_view text) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
      const Slot& slot = m_slots[at];
      if (slot.value == kMissing || Holds(slot, tag, text)) return at;
    }
  }
  void Rehash(std::size_t size);

  std::vector<Slot> m_slots;
  std::string m_texts;
  std::size_t m_count = 0;
};
