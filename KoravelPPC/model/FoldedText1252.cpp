#include "FoldedText1252.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/kernel.h"

const std::array<unsigned char, 256>& FoldedText1252::Table() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> folded{};
    for (int c = 0; c < 256; ++c) folded[static_cast<std::size_t>(c)] = platform::FoldCase1252(static_cast<unsigned char>(c));
    return folded;
  }();
  return table;
}

namespace {

constexpr std::uint64_t kEachByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Eight ASCII bytes with a-z made upper case, as the table folds them.
std::uint64_t FoldAsciiWord(std::uint64_t word) {
  const std::uint64_t atLeastA = word + (0x80 - 'a') * kEachByte;
  const std::uint64_t aboveZ = word + (0x80 - 'z' - 1) * kEachByte;
  const std::uint64_t lower = atLeastA & ~aboveZ & kHighBits;
  return word - (lower >> 2);
}

}  // namespace

// Whole words of ASCII fold eight bytes at a time; other bytes through the
// table.
void FoldedText1252::Into(const char* text, std::string& out) {
  const std::size_t length = text == nullptr ? 0 : std::strlen(text);
  out.resize(length);
  const std::array<unsigned char, 256>& fold = Table();
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= length; i += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text + i, sizeof word);
    if ((word & kHighBits) != 0) {
      for (std::size_t j = i; j < i + sizeof word; ++j) out[j] = static_cast<char>(fold[static_cast<unsigned char>(text[j])]);
      continue;
    }
    word = FoldAsciiWord(word);
    std::memcpy(out.data() + i, &word, sizeof word);
  }
  for (; i < length; ++i) out[i] = static_cast<char>(fold[static_cast<unsigned char>(text[i])]);
}

namespace {

// The last `count` (1 to 8) of the text's `length` bytes in a word, the
// first in the lowest bits, put together from whole reads within the text:
// bytes copied into a word in memory would make the word's read wait.
std::uint64_t LastBytes(const char* text, std::size_t length, std::size_t count) {
  if (length >= sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, text + length - sizeof word, sizeof word);
    return word >> (8 * (sizeof word - count));
  }
  const char* at = text + length - count;
  if (count >= sizeof(std::uint32_t)) {
    std::uint32_t low, high;
    std::memcpy(&low, at, sizeof low);
    std::memcpy(&high, at + count - sizeof high, sizeof high);
    return low | static_cast<std::uint64_t>(high) << (8 * (count - sizeof high));
  }
  const auto byte = [at](std::size_t k) { return static_cast<std::uint64_t>(static_cast<unsigned char>(at[k])); };
  return byte(0) | byte(count / 2) << (8 * (count / 2)) | byte(count - 1) << (8 * (count - 1));
}

std::uint64_t FoldEachByte(std::uint64_t word, const std::array<unsigned char, 256>& fold) {
  std::uint64_t folded = 0;
  for (unsigned shift = 0; shift < 64; shift += 8)
    folded |= static_cast<std::uint64_t>(fold[(word >> shift) & 0xFF]) << shift;
  return folded;
}

}  // namespace

// A word at a time, kept in registers until it is written whole; the text
// is measured first, so no byte after its zero is read.
std::size_t FoldedText1252::FieldIntoWords(const char* field, std::size_t size, char* out) {
  static_assert(std::endian::native == std::endian::little, "words hold their first byte lowest");
  const std::array<unsigned char, 256>& fold = Table();
  const std::size_t length = strnlen(field, size);
  const auto foldWord = [&fold](std::uint64_t word) {
    return (word & kHighBits) == 0 ? FoldAsciiWord(word) : FoldEachByte(word, fold);
  };
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= length; i += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, field + i, sizeof word);
    word = foldWord(word);
    std::memcpy(out + i, &word, sizeof word);
  }
  if (i < length) {
    const std::uint64_t word = foldWord(LastBytes(field, length, length - i));
    std::memcpy(out + i, &word, sizeof word);
  }
  return length;
}

int FoldedText1252::Compare(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  const std::array<unsigned char, 256>& fold = Table();
  for (;; ++a, ++b) {
    const int fa = fold[static_cast<unsigned char>(*a)];
    const int fb = fold[static_cast<unsigned char>(*b)];
    if (fa != fb) return fa - fb;
    if (*a == '\0') return 0;
  }
}
