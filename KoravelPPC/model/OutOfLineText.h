// A text field of a fixed size kept apart from its record and made only
// when it is written: most transactions have no FITID, and a load makes
// them by the hundred thousand, each in memory it has to fault in. Reads
// as the field's text, all zero while it was never written. The fields'
// bytes are slots of one pool for the size; a short text given whole
// (Assign: a statement's download writes a FITID for each of its
// transactions) takes a slot of a smaller pool. One thread, like the model.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "RecordPool.h"

template <std::size_t Size>
class OutOfLineText {
 public:
  // The bytes of a slot for a short text.
  static constexpr std::size_t kShortSize = Size > 64 ? 64 : Size;

  OutOfLineText() = default;
  OutOfLineText(const OutOfLineText& other) { *this = other; }
  OutOfLineText& operator=(const OutOfLineText& other) {
    if (this == &other) return *this;
    if (!other.m_bytes) {
      m_bytes.reset();
    } else {
      other.CopyOut(Writable());
    }
    return *this;
  }
  OutOfLineText(OutOfLineText&&) noexcept = default;
  OutOfLineText& operator=(OutOfLineText&&) noexcept = default;

  // The field's text, up to its first zero byte.
  const char* Bytes() const { return m_bytes ? m_bytes.get() : kNone; }
  bool IsEmpty() const { return Bytes()[0] == '\0'; }
  // The field's `Size` bytes, zero after a short text's slot.
  void CopyOut(char* to) const {
    const std::size_t held = !m_bytes ? 0 : IsShort() ? kShortSize : Size;
    if (held != 0) std::memcpy(to, m_bytes.get(), held);
    std::memset(to + held, 0, Size - held);
  }
  // The field's `Size` bytes for writing, made (all zero) the first time;
  // throws std::bad_alloc.
  char* Writable() {
    if (!m_bytes) {
      m_bytes.reset(static_cast<char*>(WholePool().Allocate()));
      std::memset(m_bytes.get(), 0, Size);
    } else if (IsShort()) {
      std::unique_ptr<char[], GiveBack> whole(static_cast<char*>(WholePool().Allocate()));
      CopyOut(whole.get());
      m_bytes = std::move(whole);
    }
    return m_bytes.get();
  }
  // The text (at most Size - 1 characters of it) as the field's, as
  // written into Writable(); a short one in a slot of its own size when
  // the field has no whole one yet. Throws std::bad_alloc.
  void Assign(const char* text) {
    const std::size_t length = strnlen(text, Size - 1);
    if (length >= kShortSize || (m_bytes && !IsShort())) {
      char* bytes = Writable();
      std::memmove(bytes, text, length);
      bytes[length] = '\0';
      return;
    }
    if (!m_bytes) m_bytes.reset(static_cast<char*>(ShortPool().Allocate()));
    std::memmove(m_bytes.get(), text, length);
    std::memset(m_bytes.get() + length, 0, kShortSize - length);
  }
  void Clear() { m_bytes.reset(); }
  // Room for `count` more short texts; throws std::bad_alloc.
  static void ReserveShort(std::size_t count) { ShortPool().Reserve(count); }

 private:
  static constexpr char kNone[Size] = {};

  // Never destroyed: records held by statics may go after they would.
  static RecordPool& WholePool() {
    static RecordPool* pool = new RecordPool(Size);
    return *pool;
  }
  static RecordPool& ShortPool() {
    if constexpr (kShortSize == Size) {
      return WholePool();
    } else {
      static RecordPool* pool = new RecordPool(kShortSize);
      return *pool;
    }
  }
  bool IsShort() const { return kShortSize < Size && ShortPool().Owns(m_bytes.get()); }

  struct GiveBack {
    void operator()(char* bytes) const {
      if (!ShortPool().Free(bytes)) WholePool().Free(bytes);
    }
  };

  std::unique_ptr<char[], GiveBack> m_bytes;
};
