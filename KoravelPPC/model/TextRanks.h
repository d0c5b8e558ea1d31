// The place of each row's text among the distinct texts of all rows,
// without regard to case (A-Z folded, bytes compared unsigned): equal
// texts share a place. Rows add their texts in row order; the folded texts
// are kept end to end in one buffer, so adding a text allocates nothing
// once the buffers have grown, and Rank finds equal ones through one open
// table, asking for the slots of the rows a few on ahead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextRanks {
 public:
  void Reserve(std::size_t rows);
  void Add(const char* text);
  // Call once every row is added, before RankOf and DistinctCount.
  void Rank();
  std::int64_t RankOf(std::size_t row) const { return m_distinct[m_rowTexts[row]].rank; }
  std::size_t DistinctCount() const { return m_distinct.size(); }

 private:
  struct Distinct {
    std::uint32_t offset;
    std::uint32_t length;
    std::int64_t rank;
  };
  // A text's hash is kept beside its index, so that a slot of another text
  // is passed over without reading the text.
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t index = 0;  // into m_distinct plus one, 0 when empty
  };
  // A row's folded text, until Rank.
  struct Row {
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t hash;
  };

  std::string_view TextOf(const Distinct& distinct) const { return {m_folded.data() + distinct.offset, distinct.length}; }
  // The table slot holding the text, or the empty one where it would go.
  std::size_t SlotOf(std::string_view text, std::uint32_t hash) const;
  void Rehash(std::size_t size);
  // Each row's text to its distinct one.
  void FindDistinct();

  std::string m_folded;
  std::vector<Distinct> m_distinct;
  // Never more than half full, its size a power of two.
  std::vector<Slot> m_table;
  std::vector<Row> m_rows;
  std::vector<std::uint32_t> m_rowTexts;
};
