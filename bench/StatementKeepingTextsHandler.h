// A statement walk that keeps the texts of every transaction as the
// program's import does until the whole statement has been read.
#pragma once

#include <vector>

#include "StatementParseFile.h"
#include "model/DownloadedTransactionTexts.h"

namespace bench {

class KeepingTextsHandler : public CountingHandler {
 public:
  std::vector<DownloadedTransactionTexts> kept;

  int OnTransaction(const char* date, const char* amount, const char* type, const char* checkNumber,
                    const char* payee, const char* memo, const char* fitId) override {
    kept.emplace_back(date, amount, type, checkNumber, payee, memo, fitId);
    return CountingHandler::OnTransaction(date, amount, type, checkNumber, payee, memo, fitId);
  }
};

}  // namespace bench
