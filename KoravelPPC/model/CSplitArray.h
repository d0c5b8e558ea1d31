// The ten split lines of a transaction, as taken out of it and given back.
// Most transactions are not split: the lines take room only once one is
// written, and reading an unwritten line gives an empty one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ItemUid.h"

struct CSplitLine {
  ItemUid category = kNoItemUid;  // a category or an account
  ItemUid classId = kNoItemUid;
  std::int64_t amount = 0;
  ItemUid counterpart = kNoItemUid;  // the transaction mirroring this line
  std::string memo;

  bool IsUsed() const { return amount != 0 || !ItemUid::IsZero(category); }
  // Anything stored at all, used or not.
  bool IsBlank() const {
    return amount == 0 && ItemUid::IsZero(category) && ItemUid::IsZero(classId) && ItemUid::IsZero(counterpart) &&
           memo.empty();
  }
};

class CSplitArray {
 public:
  static constexpr int kLineCount = 10;

  CSplitArray() = default;
  CSplitArray(const CSplitArray& other) : m_lines(Copy(other)) {}
  CSplitArray& operator=(const CSplitArray& other) {
    if (this != &other) m_lines = Copy(other);
    return *this;
  }
  CSplitArray(CSplitArray&&) noexcept = default;
  CSplitArray& operator=(CSplitArray&&) noexcept = default;

  // A line to write: makes room for the ten lines the first time.
  CSplitLine& operator[](int index) {
    if (!m_lines) m_lines = std::make_unique<Lines>();
    return (*m_lines)[static_cast<std::size_t>(index)];
  }
  const CSplitLine& operator[](int index) const { return Line(index); }
  const CSplitLine& Line(int index) const {
    static const CSplitLine kBlank;
    return m_lines ? (*m_lines)[static_cast<std::size_t>(index)] : kBlank;
  }
  // False while no line has been written: every line is blank.
  bool HasLines() const { return m_lines != nullptr; }
  // Stores a line unless it is blank and no line has been written yet.
  void Assign(int index, CSplitLine&& line) {
    if (!m_lines && line.IsBlank()) return;
    (*this)[index] = std::move(line);
  }

 private:
  using Lines = std::array<CSplitLine, kLineCount>;
  static std::unique_ptr<Lines> Copy(const CSplitArray& other) {
    return other.m_lines ? std::make_unique<Lines>(*other.m_lines) : nullptr;
  }

  std::unique_ptr<Lines> m_lines;
};
