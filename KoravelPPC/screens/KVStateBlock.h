// Typed access to a view's state block: the controller allocates the block
// by the view's id; the view keeps its own record in it.
#pragma once

#include <cstring>
#include <type_traits>

#include "shell/KVViewTable.h"

template <class Record>
class KVStateBlock {
  static_assert(std::is_trivially_copyable_v<Record>, "state records are plain data");

 public:
  // Whether the record fits the block the controller keeps for `id`.
  static bool Fits(ViewId id) { return sizeof(Record) <= KVViewTable::StateBlockSize(id); }

  // False (nothing written) without a block or when the record does not fit.
  static bool Save(ViewId id, void* block, const Record& record) {
    if (block == nullptr || !Fits(id)) return false;
    std::memcpy(block, &record, sizeof record);
    return true;
  }
  // False (the record untouched) without a block or when it does not fit.
  static bool Load(ViewId id, const void* block, Record& record) {
    if (block == nullptr || !Fits(id)) return false;
    std::memcpy(&record, block, sizeof record);
    return true;
  }
};
