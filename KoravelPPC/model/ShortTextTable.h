// Texts mapped to numbers in one flat table (open addressing): a look-up
// reads one slot, where a text of up to 23 bytes lies whole, instead of a
// bucket and a node elsewhere in memory. For walks that look up many
// texts among many, such as the payees of a report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ShortTextTable {
 public:
  static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;

  // A text already held keeps its first value.
  void Add(std::string_view text, std::uint32_t value);
  // The text's value; kMissing when it is not held.
  std::uint32_t Find(std::string_view text) const;
  std::size_t Count() const { return m_count; }
  void Clear();

 private:
  static constexpr std::size_t kInlineSize = 23;
  static constexpr std::uint8_t kLong = 0xFF;
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t value = kMissing;
    std::uint8_t length = 0;  // kLong: the text is m_longTexts[longIndex]
    char text[kInlineSize] = {};
  };

  static std::uint64_t HashOf(std::string_view text);
  bool Holds(const Slot& slot, std::uint32_t tag, std::string_view text) const;
  std::size_t SlotOf(std::uint64_t hash, std::uint32_t tag, std::string_view text) const;
  void Grow();

  std::vector<Slot> m_slots;
  std::vector<std::string> m_longTexts;
  std::size_t m_count = 0;
};
