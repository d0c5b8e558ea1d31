// The texts of one statement transaction as the client library hands them
// over, kept until the whole statement has been read, and the one form the
// import hands on until the transaction is made of it. A missing text (a
// check number or memo the bank left out) is an empty one, as the import
// takes it. A statement may hold a hundred thousand transactions: the
// seven texts share one allocation, each ended by a zero byte.
#pragma once

#include <cstring>
#include <memory>

class DownloadedTransactionTexts {
 public:
  DownloadedTransactionTexts(const char* date, const char* amount, const char* type, const char* checkNumber,
                             const char* payee, const char* memo, const char* fitId) {
    const char* const texts[kFieldCount] = {date, amount, type, checkNumber, payee, memo, fitId};
    std::size_t lengths[kFieldCount];
    std::size_t total = 0;
    for (int i = 0; i < kFieldCount; ++i) {
      lengths[i] = texts[i] != nullptr ? std::strlen(texts[i]) : 0;
      total += lengths[i] + 1;
    }
    m_texts.reset(new char[total]);
    char* at = m_texts.get();
    for (int i = 0; i < kFieldCount; ++i) {
      if (lengths[i] != 0) std::memcpy(at, texts[i], lengths[i]);
      at += lengths[i];
      *at++ = '\0';
    }
  }

  const char* Date() const { return Text(kDate); }
  const char* Amount() const { return Text(kAmount); }
  const char* Type() const { return Text(kType); }
  const char* CheckNumber() const { return Text(kCheckNumber); }
  const char* Payee() const { return Text(kPayee); }
  const char* Memo() const { return Text(kMemo); }
  const char* FitId() const { return Text(kFitId); }

 private:
  enum Field { kDate, kAmount, kType, kCheckNumber, kPayee, kMemo, kFitId, kFieldCount };

  const char* Text(Field field) const {
    const char* text = m_texts.get();
    for (int skipped = 0; skipped < field; ++skipped) text += std::strlen(text) + 1;
    return text;
  }

  std::unique_ptr<char[]> m_texts;
};
