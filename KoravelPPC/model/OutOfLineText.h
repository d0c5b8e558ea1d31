// A text field of a fixed size kept apart from its record and made only
// when it is written: most transactions have no FITID, and a load makes
// them by the hundred thousand, each in memory it has to fault in. Reads
// as the field's bytes, all zero while it was never written.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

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
    if (!m_bytes) m_bytes = std::make_unique<char[]>(Size);
    return m_bytes.get();
  }
  void Clear() { m_bytes.reset(); }

 private:
  static constexpr char kNone[Size] = {};

  std::unique_ptr<char[]> m_bytes;
};
