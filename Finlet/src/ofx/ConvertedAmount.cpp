#include "ofx/ConvertedAmount.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace finlet {
namespace {

// More significant digits than this in an amount or a rate are no money.
constexpr std::size_t kMaxDigits = 40;

// The digits of a decimal number and how many of them follow the point.
struct Decimal {
  bool negative = false;
  std::string digits;
  std::size_t decimals = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads as the reader of amounts does: a second decimal mark ends the
// number; a character that no amount holds makes it no number.
bool ReadDecimal(const char* text, Decimal& number) {
  if (*text == '+' || *text == '-') number.negative = *text++ == '-';
  const char* point = std::strrchr(text, '.');
  const char* comma = std::strrchr(text, ',');
  const char mark = comma != nullptr && (point == nullptr || comma > point) ? ',' : '.';
  bool inDecimals = false;
  for (; *text != '\0'; ++text) {
    if (*text == mark && !inDecimals) {
      inDecimals = true;
    } else if (IsDigit(*text)) {
      number.digits.push_back(*text);
      if (inDecimals) ++number.decimals;
    } else if (*text == mark) {
      break;
    } else if (*text != '.' && *text != ',') {
      return false;
    }
  }
  if (number.digits.empty()) return false;
  // Zeros that carry no value: trailing decimals, then leading digits.
  while (number.decimals > 0 && number.digits.back() == '0') {
    number.digits.pop_back();
    --number.decimals;
  }
  const std::size_t leading = number.digits.find_first_not_of('0');
  number.digits.erase(0, leading == std::string::npos ? number.digits.size() : leading);
  return number.digits.size() <= kMaxDigits;
}

// The digits of a * b, most significant first.
std::string Multiply(const std::string& a, const std::string& b) {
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
  Decimal value;
  Decimal factor;
  if (!ReadDecimal(amount, value) || !ReadDecimal(rate, factor)) return false;
  if (factor.negative || factor.digits.empty()) return false;
  std::string digits = Multiply(value.digits, factor.digits);
  std::size_t decimals = value.decimals + factor.decimals;
  for (; decimals > 0 && digits.back() == '0'; --decimals) digits.pop_back();
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  const std::size_t leading = digits.find_first_not_of('0');
  digits.erase(0, std::min(leading, digits.size() - decimals - 1));
  converted.clear();
  if (value.negative) converted.push_back('-');
  converted.append(digits, 0, digits.size() - decimals);
  if (decimals > 0) converted.append(".").append(digits, digits.size() - decimals, decimals);
  return true;
}

}  // namespace finlet
