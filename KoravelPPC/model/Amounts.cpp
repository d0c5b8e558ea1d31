/*
 * Turns amounts in hundredths into text and back, and does arithmetic that stops at the ends of
 * the 64-bit range. Both conversions work on an unsigned magnitude and treat the sign apart,
 * because 2^63, the magnitude of the smallest value, does not fit the signed type. Formatting
 * writes the full text first and then shortens it in place for the other modes.
 */
#include "model/Amounts.h"

#include <cstring>
#include <limits>

namespace {

constexpr std::uint64_t kUnsignedMax = std::numeric_limits<std::uint64_t>::max();

// Writes the magnitude's digits with the decimal character before the last
// two of them (when there are at least two).
void WriteDigits(std::uint64_t magnitude, bool negative, char* out, char decimalChar) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (count == 1 && digits[0] != '0') digits[count++] = '0';  // 5 gives .05

  char* at = out;
  if (negative) *at++ = '-';
  // Digits were stored lowest first, so they go out backwards; for 123456 the decimal character
  // precedes digits[1], giving 1234.56. A lone 0 starts at i = 0 and gets no decimals.
  for (int i = count - 1; i >= 0; --i) {
    if (i == 1) *at++ = decimalChar;
    *at++ = digits[i];
  }
  *at = '\0';
}

void DropDecimals(char* text, char decimalChar) {
  if (char* decimal = std::strchr(text, decimalChar)) *decimal = '\0';
}

void DropTrailingZeros(char* text, char decimalChar) {
  // Without a decimal character the zeros belong to the whole number, so 0 stays 0. Otherwise
  // 12.00 loses one zero and then the remaining .0, while 12.50 loses just its zero.
  if (std::strchr(text, decimalChar) == nullptr) return;
  std::size_t length = std::strlen(text);
  if (length == 0 || text[length - 1] != '0') return;
  text[--length] = '\0';
  if (length >= 2 && text[length - 1] == '0' && text[length - 2] == decimalChar) {
    text[length - 2] = '\0';
  }
}

std::uint64_t SaturatingMultiply(std::uint64_t value, std::uint64_t factor) {
  // Dividing the limit avoids a product that wraps, but needs a factor other than zero.
  return value > kUnsignedMax / factor ? kUnsignedMax : value * factor;
}

std::uint64_t SaturatingAppendDigit(std::uint64_t value, int digit) {
  const std::uint64_t scaled = SaturatingMultiply(value, 10);
  return scaled > kUnsignedMax - digit ? kUnsignedMax : scaled + digit;
}

}  // namespace

char* FormatAmount(std::int64_t amount, char* buffer, int mode, char decimalChar) {
  if (buffer == nullptr) return nullptr;
  const bool negative = amount < 0;
  // The magnitude in unsigned arithmetic, which also holds the smallest value.
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(amount) + 1 : static_cast<std::uint64_t>(amount);
  WriteDigits(magnitude, negative, buffer, decimalChar);

  if (mode == kAmountNoDecimals)
    DropDecimals(buffer, decimalChar);
  else if (mode == kAmountNoTrailingZeros)
    DropTrailingZeros(buffer, decimalChar);
  return buffer;
}

std::int64_t ParseAmount(const char* text, char decimalChar, char groupingChar) {
  if (text == nullptr || *text == '\0') return 0;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';

  std::uint64_t value = 0;
  bool inDecimals = false;
  int decimals = 0;
  for (; *text != '\0'; ++text) {
    const char c = *text;
    if (c == decimalChar && !inDecimals) {
      inDecimals = true;
    } else if (c == groupingChar && c != decimalChar) {
      continue;
    } else if (c >= '0' && c <= '9') {
      // A third decimal rounds half away from zero and ends the parse.
      if (inDecimals && decimals == 2) {
        // 1.995 stands at 199 here and becomes 200; later digits are not looked at, so 1.9949
        // gives 199. At the maximum the increment would wrap to 0.
        if (c >= '5' && value != kUnsignedMax) ++value;
        break;
      }
      value = SaturatingAppendDigit(value, c - '0');
      if (inDecimals) ++decimals;
    } else {
      break;
    }
  }
  // Scales to hundredths by the decimals read: 12.5 is held as 125 and becomes 1250.
  value = SaturatingMultiply(value, decimals == 0 ? 100 : decimals == 1 ? 10 : 1);

  constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
  if (negative) {
    // A magnitude of exactly 2^63 also returns here, since it cannot be cast to the signed type
    // and negated.
    if (value > kLargest) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(value);
  }
  return value > kLargest ? std::numeric_limits<std::int64_t>::max()
                          : static_cast<std::int64_t>(value);
}

bool IsAmountInRange(std::int64_t amount) {
  return amount >= -kMaxAmount && amount <= kMaxAmount;
}

std::int64_t AddAmounts(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Addition overflows only when both operands have the same sign, so b alone tells which end was
  // passed.
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t SubtractAmounts(std::int64_t a, std::int64_t b) {
  std::int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t MultiplyAmount(std::int64_t amount, std::int64_t factor) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(amount, factor, &product)) return product;
  // Neither operand can be zero after an overflow, so the two signs settle the end.
  return (amount < 0) != (factor < 0) ? std::numeric_limits<std::int64_t>::min()
                                      : std::numeric_limits<std::int64_t>::max();
}
