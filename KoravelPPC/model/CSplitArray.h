// The ten split lines of a transaction, as taken out of it and given back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ItemUid.h"

struct CSplitLine {
  ItemUid category = kNoItemUid;  // a category or an account
  ItemUid classId = kNoItemUid;
  std::int64_t amount = 0;
  ItemUid counterpart = kNoItemUid;  // the transaction mirroring this line
  std::string memo;

  bool IsUsed() const { return amount != 0 || !ItemUid::IsZero(category); }
};

class CSplitArray {
 public:
  static constexpr int kLineCount = 10;

  CSplitLine& operator[](int index) { return m_lines[index]; }
  const CSplitLine& operator[](int index) const { return m_lines[index]; }

 private:
  std::array<CSplitLine, kLineCount> m_lines{};
};
