#include "sgml/CSgmlTagTable.h"

#include <cstring>

namespace {

unsigned char UpperCase(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

// Byte order of the upper-case names; a prefix sorts before the longer name.
int Compare(const char* name, std::size_t length, const char* rowName) {
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char a = UpperCase(name[i]);
    const unsigned char b = UpperCase(rowName[i]);
    if (b == 0) return 1;
    if (a != b) return a < b ? -1 : 1;
  }
  return rowName[length] == 0 ? 0 : -1;
}

// Whether the name's bytes are the row's name whatever their case; most
// are written as the row is.
bool IsSameUpperCase(const char* name, std::size_t length, const char* rowName) {
  for (std::size_t i = 0; i < length; ++i) {
    if (rowName[i] == '\0' || (name[i] != rowName[i] && UpperCase(name[i]) != UpperCase(rowName[i]))) return false;
  }
  return rowName[length] == '\0';
}

// A hash of the upper-case name from its length and its first, second
// and last bytes; names that share it are told apart by Compare.
std::uint32_t HashOf(const char* name, std::size_t length) {
  if (length == 0) return 0;
  const std::uint32_t first = UpperCase(name[0]);
  const std::uint32_t second = length > 1 ? UpperCase(name[1]) : 0;
  const std::uint32_t last = UpperCase(name[length - 1]);
  return (static_cast<std::uint32_t>(length) * 2654435761u) ^ (first * 40503u) ^ (second * 977u) ^ (last * 31u);
}

}  // namespace

const std::vector<std::int16_t>& CSgmlTagTable::Slots() const {
  if (slotsReady_.load(std::memory_order_acquire)) return slots_;
  std::call_once(slotsBuilt_, [this] {
    const int count = GetTagCount();
    std::size_t size = 16;
    while (size < 2 * static_cast<std::size_t>(count)) size *= 2;
    slots_.assign(size, -1);
    const CSgmlTag* rows = GetTags();
    for (int row = 0; row < count; ++row) {
      std::size_t slot = HashOf(rows[row].name, std::strlen(rows[row].name)) & (size - 1);
      while (slots_[slot] >= 0) slot = (slot + 1) & (size - 1);
      slots_[slot] = static_cast<std::int16_t>(row);
    }
    slotsReady_.store(true, std::memory_order_release);
  });
  return slots_;
}

const CSgmlTag* CSgmlTagTable::Find(const char* name, std::size_t length) const {
  const std::vector<std::int16_t>& slots = Slots();
  const CSgmlTag* rows = GetTags();
  const std::size_t mask = slots.size() - 1;
  for (std::size_t slot = HashOf(name, length) & mask; slots[slot] >= 0; slot = (slot + 1) & mask) {
    const CSgmlTag& row = rows[slots[slot]];
    if (IsSameUpperCase(name, length, row.name)) return &row;
  }
  return nullptr;
}

bool CSgmlTagTable::IsSameName(const char* name, std::size_t length, const char* other) {
  return Compare(name, length, other) == 0;
}

int CSgmlTagTable::Lookup(const char* name) const {
  const CSgmlTag* row = Find(name, std::strlen(name));
  return row != nullptr ? row->kind : kUnknown;
}
