/*
 * Multiplies two decimal texts exactly on their digit strings, so no binary rounding enters. Each
 * text becomes digits, a count of decimals and a sign; the digits are multiplied, the decimals
 * added and surplus zeros trimmed. The output is touched only once the product has passed the
 * range check.
 */
#include "ofx/ConvertedAmount.h"

#include <algorithm>
#include <vector>

#include "ofx/BankAmount.h"

namespace finlet {
namespace {

// More significant digits than this in an amount or a rate are no money.
constexpr std::size_t kMaxDigits = 40;

// Leading zeros do not count towards the limit, and zero passes at any length.
bool ReadFactor(const char* text, BankDecimal& number) {
  if (!ReadBankDecimal(text, number)) return false;
  const std::size_t leading = number.digits.find_first_not_of('0');
  return leading == std::string::npos || number.digits.size() - leading <= kMaxDigits;
}

// The digits of a * b, most significant first.
std::string Multiply(const std::string& a, const std::string& b) {
  // Column sums first, carries after: "12" times "5" gives 0, 5, 10 and then "060", leading zero
  // kept.
  std::vector<int> sum(a.size() + b.size(), 0);
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) sum[i + j + 1] += (a[i] - '0') * (b[j] - '0');
  }
  for (std::size_t k = sum.size(); k-- > 1;) {
    sum[k - 1] += sum[k] / 10;
    sum[k] %= 10;
  }
  std::string digits;
  for (int digit : sum) digits.push_back(static_cast<char>('0' + digit));
  return digits;
}

}  // namespace

bool ConvertAmount(const char* amount, const char* rate, std::string& converted) {
  BankDecimal value;
  BankDecimal factor;
  if (!ReadFactor(amount, value) || !ReadFactor(rate, factor)) return false;
  if (factor.negative || factor.digits.find_first_not_of('0') == std::string::npos) return false;
  std::string digits = Multiply(value.digits, factor.digits);
  std::size_t decimals = value.decimals + factor.decimals;
  for (; decimals > 0 && digits.back() == '0'; --decimals) digits.pop_back();
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  const std::size_t leading = digits.find_first_not_of('0');
  // One digit stays before the decimal mark, also for a zero product, where leading is npos.
  digits.erase(0, std::min(leading, digits.size() - decimals - 1));
  if (!IsStorableAmount(BankDecimal{value.negative, digits, decimals})) return false;
  converted.clear();
  if (value.negative) converted.push_back('-');
  converted.append(digits, 0, digits.size() - decimals);
  if (decimals > 0) converted.append(".").append(digits, digits.size() - decimals, decimals);
  return true;
}

}  // namespace finlet
