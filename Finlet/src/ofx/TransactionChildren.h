// What a statement's walk reads of each STMTTRN.
#pragma once

#include <string>

#include "ofx/OfxPaths.h"
#include "sgml/SgmlFold.h"

namespace finlet {

// The texts of one STMTTRN as OnTransaction receives them.
struct TransactionTexts {
  const char* date = nullptr;
  const char* amount = nullptr;
  // The amount in the statement's currency when the transaction has its own.
  std::string convertedAmount;
  std::string type;
  const char* checkNumber = nullptr;
  std::string payee;
  const char* memo = nullptr;
  const char* fitId = nullptr;
};

// What the walk reads of a STMTTRN, kept as each is read in place of the
// transaction's elements.
class TransactionChildren {
 public:
  enum Name {
    kUserDate, kPostedDate, kAmount, kType, kCheckNumber, kName, kPayeeName, kMemo, kFitId, kCurrency, kRate, kCount
  };
  static constexpr const char* kPaths[kCount] = {
      ofx_path::kUserDate, ofx_path::kPostedDate, ofx_path::kTransactionAmount, ofx_path::kTransactionType,
      ofx_path::kCheckNumber, ofx_path::kPayeeText, ofx_path::kPayeeAggregateName, ofx_path::kMemo,
      ofx_path::kFitId, ofx_path::kTransactionCurrency, ofx_path::kTransactionCurrencyRate};
  static constexpr SgmlFold kFold{"STMTTRN", kPaths, kCount};

  // From a folded STMTTRN's record; none for another node.
  explicit TransactionChildren(const char* record) {
    if (record != nullptr) kFold.ReadRecord(record, values_, found_);
  }

  bool Has(Name name) const { return found_[name]; }
  // The value; null when there is none.
  const char* Value(Name name) const { return values_[name]; }
  // An optional element that banks send left empty is as if missing.
  const char* NonEmptyValue(Name name) const {
    const char* value = Value(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
  }

  // The texts OnTransaction receives, before any check of the date or the
  // amount; false when a required one is missing.
  bool ReadTexts(TransactionTexts& texts) const;

 private:
  const char* values_[kCount] = {};
  bool found_[kCount] = {};
};

}  // namespace finlet
