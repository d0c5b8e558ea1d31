// A text field of a fixed size kept apart from its record and made only
// when it is written: most transactions have no FITID, and a load makes
// them by the hundred thousand, each in memory it has to fault in. Reads
// as the field's bytes, all zero while it was never written. The fields'
// bytes are slots of one pool for the size (a statement's download writes
// a FITID for each of its transactions); one thread, like the model.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "RecordPool.h"

template <std::size_t Size>
class OutOfLineText {
 public:
  OutOfLineText() = default;
  OutOfLineText(const OutOfLineText& other) { *this = other; }
  OutOfLineText& operator=(const OutOfLineText& other) {
    if (this == &other) return *this;
    if (!other.m_bytes) {
      m_bytes.reset();
    } else {
      std::copy_n(other.m_bytes.get(), Size, Writable());
    }
    return *this;
  }
  OutOfLineText(OutOfLineText&&) noexcept = default;
  OutOfLineText& operator=(OutOfLineText&&) noexcept = default;

  // The field's bytes: its text up to the first zero byte.
  const char* Bytes() const { return m_bytes ? m_bytes.get() : kNone; }
  bool IsEmpty() const { return Bytes()[0] == '\0'; }
  // The field's bytes for writing, made (all zero) the first time; throws
  // std::bad_alloc.
  char* Writable() {
    if (!m_bytes) {
      m_bytes.reset(static_cast<char*>(Pool().Allocate()));
      std::memset(m_bytes.get(), 0, Size);
    }
    return m_bytes.get();
  }
  void Clear() { m_bytes.reset(); }
  // Room for `count` more fields to be written; throws std::bad_alloc.
  static void Reserve(std::size_t count) { Pool().Reserve(count); }

 private:
  static constexpr char kNone[Size] = {};

  static RecordPool& Pool() {
    // Never destroyed: records held by statics may go after it would.
    static RecordPool* pool = new RecordPool(Size);
    return *pool;
  }
  struct GiveBack {
    void operator()(char* bytes) const { Pool().Free(bytes); }
  };

  std::unique_ptr<char[], GiveBack> m_bytes;
};
