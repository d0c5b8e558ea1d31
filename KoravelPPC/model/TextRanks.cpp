/*
 * Add folds each row's text onto the end of one buffer and hashes it there. Rank then maps rows to
 * distinct texts through the hash table, sorts the distinct ones and numbers them from 0. Records
 * refer to the buffer by offset, not by pointer, so it may move as it grows. Rank drops the row
 * records but keeps the row-to-text indexes that RankOf reads.
 */
#include "TextRanks.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// As tolower in the C locale, which the program keeps: A-Z only.
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The smallest power of two, from 16 up, with two slots or more per text: 9 texts take 32.
std::size_t TableSizeFor(std::size_t texts) {
  std::size_t size = 16;
  while (size < texts * 2) size *= 2;
  return size;
}

std::uint32_t HashOf(std::string_view text) {
  const std::size_t hash = std::hash<std::string_view>()(text);
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// Up to eight bytes of the text from `from` on, the first the highest, so
// that keys order as the bytes do; a shorter text is padded with zeros,
// which no text holds.
std::uint64_t KeyAt(std::string_view text, std::size_t from) {
  // For example "ab" from 1 gives 0x62 and then seven zero bytes. The unsigned cast puts bytes
  // above 127 after ASCII.
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t at = from + i;
    key = key << 8 | (at < text.size() ? static_cast<unsigned char>(text[at]) : 0u);
  }
  return key;
}

}  // namespace

void TextRanks::Reserve(std::size_t rows) {
  m_rows.reserve(rows);
  m_rowTexts.reserve(rows);
  m_distinct.reserve(rows);
  if (m_table.size() < TableSizeFor(rows)) Rehash(TableSizeFor(rows));
}

// Probes onward from the hash's low bits and stops only at a match or an empty slot, so the table
// must be sized already and never full.
std::size_t TextRanks::SlotOf(std::string_view text, std::uint32_t hash) const {
  const std::size_t mask = m_table.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot& held = m_table[slot];
    if (held.index == 0 || (held.hash == hash && TextOf(m_distinct[held.index - 1]) == text)) return slot;
  }
}

// The held texts are distinct, so each moves by its kept hash to the next empty slot without being
// compared.
void TextRanks::Rehash(std::size_t size) {
  std::vector<Slot> table(size);
  const std::size_t mask = size - 1;
  for (const Slot& held : m_table) {
    if (held.index == 0) continue;
    std::size_t slot = held.hash & mask;
    while (table[slot].index != 0) slot = (slot + 1) & mask;
    table[slot] = held;
  }
  m_table.swap(table);
}

void TextRanks::Add(const char* text) {
  const std::size_t length = std::strlen(text);
  const std::size_t offset = m_folded.size();
  m_folded.resize(offset + length);
  std::transform(text, text + length, m_folded.begin() + static_cast<std::ptrdiff_t>(offset), FoldCase);
  const std::uint32_t hash = HashOf(std::string_view(m_folded.data() + offset, length));
  m_rows.push_back({static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length), hash});
}

void TextRanks::FindDistinct() {
  constexpr std::size_t kAhead = 8;
  // Sized as if every row were distinct: the table cannot grow inside the loop, so the mask stays
  // right.
  if (m_table.size() < TableSizeFor(m_rows.size())) Rehash(TableSizeFor(m_rows.size()));
  const std::size_t mask = m_table.size() - 1;
  m_rowTexts.resize(m_rows.size());
  for (std::size_t r = 0; r < m_rows.size(); ++r) {
    if (r + kAhead < m_rows.size()) __builtin_prefetch(&m_table[m_rows[r + kAhead].hash & mask]);
    const Row& row = m_rows[r];
    Slot& slot = m_table[SlotOf(std::string_view(m_folded.data() + row.offset, row.length), row.hash)];
    if (slot.index == 0) {
      m_distinct.push_back({row.offset, row.length, 0});
      // The size after push_back is the new index plus one, which keeps 0 for empty slots.
      slot = {row.hash, static_cast<std::uint32_t>(m_distinct.size())};
    }
    m_rowTexts[r] = slot.index - 1;
  }
  m_rows.clear();
}

// Texts are sorted by eight bytes at a time past the start they all share,
// held in the sorted entries themselves; only texts alike in those bytes
// are compared whole.
void TextRanks::Rank() {
  FindDistinct();
  if (m_distinct.empty()) return;
  const std::string_view first = TextOf(m_distinct[0]);
  std::size_t shared = first.size();
  for (const Distinct& distinct : m_distinct) {
    const std::string_view text = TextOf(distinct);
    // Cut to the shorter length first, so that mismatch does not read past the end of `text`.
    shared = std::min(shared, text.size());
    shared = static_cast<std::size_t>(std::mismatch(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(shared),
                                                    text.begin()).first -
                                      first.begin());
  }
  struct Entry {
    std::uint64_t key;
    std::uint32_t index;
  };
  std::vector<Entry> order(m_distinct.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = {KeyAt(TextOf(m_distinct[i]), shared), static_cast<std::uint32_t>(i)};
  // With "payee 10" and "payee 9" the shared start is "payee ", and the keys begin 0x31 and 0x39,
  // so "payee 10" comes first. Distinct texts never compare equal, so an unstable sort gives one
  // result.
  std::sort(order.begin(), order.end(), [this](const Entry& a, const Entry& b) {
    if (a.key != b.key) return a.key < b.key;
    return TextOf(m_distinct[a.index]) < TextOf(m_distinct[b.index]);
  });
  for (std::size_t i = 0; i < order.size(); ++i) m_distinct[order[i].index].rank = static_cast<std::int64_t>(i);
}
