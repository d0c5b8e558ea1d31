/*
 * Turns bank-written amount text into a sign, a run of digits and a count of decimals, and checks
 * whether such a number fits the largest amount. ReadBankDecimal fills the digits and strips zeros
 * without value; IsStorableAmount relies on that form when it counts whole digits.
 * IsStorableAmountText chains the two, so text that is no number fails as well.
 */
#include "ofx/BankAmount.h"

#include <cstdint>
#include <cstring>

#include "finlet/CFinlet.h"

namespace finlet {
namespace {

constexpr std::size_t DigitCount(unsigned long long value) {
  std::size_t count = 1;
  for (; value >= 10; value /= 10) ++count;
  return count;
}

// Digits of the largest amount before its decimal mark.
constexpr std::size_t kLargestWholeDigits = DigitCount(kFinletLargestAmount / 100);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The last of '.' and ',' in the text, '.' when it has neither.
char DecimalMarkOf(const char* text) {
  const char* point = std::strrchr(text, '.');
  const char* comma = std::strrchr(text, ',');
  return comma != nullptr && (point == nullptr || comma > point) ? ',' : '.';
}

// "007.50" arrives as digits 00750 with 2 decimals and leaves as 75 with 1.
void DropZerosWithoutValue(BankDecimal& number) {
  while (number.decimals > 0 && number.digits.back() == '0') {
    number.digits.pop_back();
    --number.decimals;
  }
  const std::size_t leading = number.digits.find_first_not_of('0');
  const std::size_t whole = number.digits.size() - number.decimals;
  // Leading zeros go only up to the decimal mark: "0.05" becomes 05 with 2 decimals, as dropping
  // both zeros would lose its place value.
  number.digits.erase(0, leading == std::string::npos || leading > whole ? whole : leading);
}

}  // namespace

// On false, number may hold the part read so far.
bool ReadBankDecimal(const char* text, BankDecimal& number) {
  number = BankDecimal{};
  if (*text == '+' || *text == '-') number.negative = *text++ == '-';
  const char mark = DecimalMarkOf(text);
  bool inDecimals = false;
  bool hasDigit = false;
  for (; *text != '\0'; ++text) {
    if (IsDigit(*text)) {
      hasDigit = true;
      number.digits.push_back(*text);
      if (inDecimals) ++number.decimals;
    } else if (*text == mark) {
      if (inDecimals) return false;  // a second decimal mark: no number
      inDecimals = true;
    } else if (*text != '.' && *text != ',') {
      return false;
    }
  }
  if (!hasDigit) return false;
  DropZerosWithoutValue(number);
  return true;
}

bool IsStorableAmount(const BankDecimal& number) {
  const std::size_t whole = number.digits.size() - number.decimals;
  // Bounds the digits summed below.
  if (whole > kLargestWholeDigits) return false;
  std::uint64_t hundredths = 0;
  // Missing decimals count as zeros: 1.5 becomes 150.
  for (std::size_t at = 0; at < whole + 2; ++at) {
    const char digit = at < number.digits.size() ? number.digits[at] : '0';
    hundredths = hundredths * 10 + static_cast<unsigned>(digit - '0');
  }
  if (whole + 2 < number.digits.size() && number.digits[whole + 2] >= '5') ++hundredths;
  return hundredths <= static_cast<std::uint64_t>(kFinletLargestAmount);
}

bool IsStorableAmountText(const char* text) {
  BankDecimal number;
  return ReadBankDecimal(text, number) && IsStorableAmount(number);
}

}  // namespace finlet
