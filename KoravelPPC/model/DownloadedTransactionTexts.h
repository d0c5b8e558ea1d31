// The texts of one statement transaction as the client library hands them
// over, kept until the whole statement has been read, and the one form the
// import hands on until the transaction is made of it. A missing text (a
// check number or memo the bank left out) is an empty one, as the import
// takes it. A statement may hold a hundred thousand transactions: the
// seven texts share one piece of memory, each ended by a zero byte, after
// where each of the last six begins; a statement's come from one arena.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "TextArena.h"

class DownloadedTransactionTexts {
 public:
  // The texts in memory of their own.
  DownloadedTransactionTexts(const char* date, const char* amount, const char* type, const char* checkNumber,
                             const char* payee, const char* memo, const char* fitId)
      : DownloadedTransactionTexts(nullptr, date, amount, type, checkNumber, payee, memo, fitId) {}
  // The texts in `arena`, which outlives them.
  DownloadedTransactionTexts(TextArena& arena, const char* date, const char* amount, const char* type,
                             const char* checkNumber, const char* payee, const char* memo, const char* fitId)
      : DownloadedTransactionTexts(&arena, date, amount, type, checkNumber, payee, memo, fitId) {}

  const char* Date() const { return Text(kDate); }
  const char* Amount() const { return Text(kAmount); }
  const char* Type() const { return Text(kType); }
  const char* CheckNumber() const { return Text(kCheckNumber); }
  const char* Payee() const { return Text(kPayee); }
  const char* Memo() const { return Text(kMemo); }
  const char* FitId() const { return Text(kFitId); }

 private:
  enum Field { kDate, kAmount, kType, kCheckNumber, kPayee, kMemo, kFitId, kFieldCount };
  // Where the texts after the first begin, counted from the first.
  static constexpr std::size_t kStartsSize = (kFieldCount - 1) * sizeof(std::uint32_t);

  DownloadedTransactionTexts(TextArena* arena, const char* date, const char* amount, const char* type,
                             const char* checkNumber, const char* payee, const char* memo, const char* fitId) {
    const char* const texts[kFieldCount] = {date, amount, type, checkNumber, payee, memo, fitId};
    std::size_t lengths[kFieldCount];
    std::size_t total = kStartsSize;
    for (int i = 0; i < kFieldCount; ++i) {
      lengths[i] = texts[i] != nullptr ? std::strlen(texts[i]) : 0;
      total += lengths[i] + 1;
    }
    // The starts are 32-bit.
    if (total > UINT32_MAX) throw std::bad_alloc();
    char* at = nullptr;
    if (arena != nullptr) {
      at = arena->Allocate(total);
    } else {
      m_owned.reset(new char[total]);
      at = m_owned.get();
    }
    m_memory = at;
    std::uint32_t starts[kFieldCount - 1];
    at += kStartsSize;
    std::uint32_t start = 0;
    for (int i = 0; i < kFieldCount; ++i) {
      if (i > 0) starts[i - 1] = start;
      if (lengths[i] != 0) std::memcpy(at + start, texts[i], lengths[i]);
      start += static_cast<std::uint32_t>(lengths[i]);
      at[start++] = '\0';
    }
    std::memcpy(m_memory, starts, kStartsSize);
  }

  const char* Text(Field field) const {
    std::uint32_t start = 0;
    if (field != kDate) std::memcpy(&start, m_memory + (field - 1) * sizeof start, sizeof start);
    return m_memory + kStartsSize + start;
  }

  char* m_memory = nullptr;
  std::unique_ptr<char[]> m_owned;
};
