// The texts of one statement transaction as the client library hands them
// over, kept until the whole statement has been read. A missing check
// number or memo is an empty text, as the import takes it.
#pragma once

#include <string>

struct DownloadedTransactionTexts {
  std::string date;
  std::string amount;
  std::string type;
  std::string checkNumber;
  std::string payee;
  std::string memo;
  std::string fitId;
};
