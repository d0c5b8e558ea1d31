/*
 * Turns the values kept of a folded STMTTRN into the texts that go to OnTransaction, with
 * fallbacks for the date, type and payee. Only the type and payee are copied; the rest are the
 * pointers Value gives.
 */
#include "ofx/TransactionChildren.h"

#include <cstring>

namespace finlet {
namespace {

constexpr std::size_t kMaxTypeLength = 11;
constexpr std::size_t kMaxPayeeLength = 32;

}  // namespace

bool TransactionChildren::ReadTexts(TransactionTexts& texts) const {
  texts.date = NonEmptyValue(kUserDate);
  if (texts.date == nullptr) texts.date = Value(kPostedDate);
  texts.amount = Value(kAmount);
  const char* type = Value(kType);
  if (texts.date == nullptr || texts.amount == nullptr || type == nullptr) return false;
  texts.checkNumber = NonEmptyValue(kCheckNumber);
  texts.type.assign(type, strnlen(type, kMaxTypeLength));
  // This also guarantees the number that is appended to a CHECK payee below.
  if (texts.type == "CHECK" && texts.checkNumber == nullptr) texts.type = "DEBIT";
  const char* name = NonEmptyValue(kName);
  if (name == nullptr) name = NonEmptyValue(kPayeeName);
  if (name != nullptr) {
    texts.payee = name;
  } else {
    texts.payee = texts.type;
    if (texts.type == "CHECK") texts.payee.append(" ").append(texts.checkNumber);
  }
  if (texts.payee.size() > kMaxPayeeLength) texts.payee.resize(kMaxPayeeLength);
  texts.memo = Value(kMemo);
  texts.fitId = Value(kFitId);
  // Checked last, so the other texts are already filled.
  return texts.fitId != nullptr;
}

}  // namespace finlet
