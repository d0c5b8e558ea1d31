// The texts of one statement transaction as the client library hands them
// over, kept until the whole statement has been read. A missing text (a
// check number or memo the bank left out) is an empty one, as the import
// takes it. A statement may hold a hundred thousand transactions: the
// seven texts share one allocation, each ended by a zero byte.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>

class DownloadedTransactionTexts {
 public:
  DownloadedTransactionTexts(const char* date, const char* amount, const char* type, const char* checkNumber,
                             const char* payee, const char* memo, const char* fitId) {
    const std::initializer_list<const char*> texts{date, amount, type, checkNumber, payee, memo, fitId};
    std::size_t length = 0;
    for (const char* text : texts) length += (text != nullptr ? std::strlen(text) : 0) + 1;
    m_texts.reserve(length);
    for (const char* text : texts) {
      if (text != nullptr) m_texts += text;
      m_texts += '\0';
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
  enum Field { kDate, kAmount, kType, kCheckNumber, kPayee, kMemo, kFitId };

  const char* Text(Field field) const {
    const char* text = m_texts.c_str();
    for (int skipped = 0; skipped < field; ++skipped) text += std::strlen(text) + 1;
    return text;
  }

  std::string m_texts;
};
