/*
 * Multiplies amounts by a rate in decimal, digit by digit, so that no binary rounding enters.
 * Parse gathers the digits and counts those after the point; Apply multiplies them all as one
 * integer and leaves off that many digits at the end.
 */
#include "DecimalRate.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "Amounts.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of `digits` (most significant first) times `factor`, least
// significant first.
std::vector<unsigned char> Multiply(const std::string& digits, std::uint64_t factor) {
  std::vector<unsigned char> product;
  // A 64-bit factor adds at most 20 digits.
  product.reserve(digits.size() + 20);
  // The running sum can reach nearly ten times the factor, more than 64 bits hold.
  unsigned __int128 carry = 0;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    carry += static_cast<unsigned __int128>(*digit - '0') * factor;
    product.push_back(static_cast<unsigned char>(carry % 10));
    carry /= 10;
  }
  for (; carry != 0; carry /= 10) product.push_back(static_cast<unsigned char>(carry % 10));
  return product;
}

}  // namespace

std::string DecimalRate::Format(double rate, int decimals) {
  // The largest double has 309 integer digits; the point and 9 decimals still fit.
  char text[400];
  const auto written = std::isfinite(rate)
                           ? std::to_chars(text, text + sizeof text, rate, std::chars_format::fixed, decimals)
                           : std::to_chars_result{text, std::errc::invalid_argument};
  if (written.ec != std::errc()) return "0." + std::string(static_cast<std::size_t>(decimals), '0');
  return std::string(text, written.ptr);
}

DecimalRate DecimalRate::Parse(const char* text) {
  DecimalRate rate;
  if (text == nullptr) return rate;
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '+' || *text == '-') rate.negative_ = *text++ == '-';
  for (; IsDigit(*text); ++text) rate.digits_ += *text;
  if (*text == '.')
    for (++text; IsDigit(*text); ++text) {
      rate.digits_ += *text;
      ++rate.decimals_;
    }
  return rate;
}

bool DecimalRate::Apply(std::int64_t amount, std::int64_t* result) const {
  if (result == nullptr) return false;
  const std::vector<unsigned char> product = Multiply(digits_, AmountMagnitude(amount));
  std::uint64_t whole = 0;
  // The lowest decimals_ digits are never read, which is the truncation: 1000 * 0.740741 gives
  // 740741000, and without its last six digits 740.
  for (std::size_t at = product.size(); at > decimals_; --at) {
    const unsigned digit = product[at - 1];
    // Tested before the step, so whole can neither pass kMaxAmount nor wrap.
    if (whole > (static_cast<std::uint64_t>(kMaxAmount) - digit) / 10) return false;
    whole = whole * 10 + digit;
  }
  const bool negative = negative_ != (amount < 0);
  *result = negative ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
  return true;
}
