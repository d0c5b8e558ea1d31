// Money amounts between their stored form (signed 64-bit hundredths of the
// currency unit) and text without grouping or currency symbol.
#pragma once

#include <cstdint>

enum AmountFormatMode {
  kAmountPlain = 0,
  kAmountNoDecimals = 1,       // the text ends before the decimal character
  kAmountNoTrailingZeros = 2,  // 12.50 gives 12.5, 12.00 gives 12
};

// The buffer holds at least kAmountTextSize characters. Returns the buffer,
// null for a null buffer.
inline constexpr int kAmountTextSize = 23;
char* FormatAmount(std::int64_t amount, char* buffer, int mode, char decimalChar);

// An optional sign, digits, grouping characters skipped, at most two
// decimals (a third rounds half away from zero and ends the text); any
// other character ends the text. 0 for a null or empty text. Amounts beyond the 64-bit range
// saturate at its ends.
std::int64_t ParseAmount(const char* text, char decimalChar, char groupingChar);

// The largest magnitude an amount may have: what an amount field admits.
// Stored amounts beyond it come from a damaged file.
inline constexpr std::int64_t kMaxAmount = 7205759403792793699LL;
bool IsAmountInRange(std::int64_t amount);
// a + b held at the ends of the 64-bit range instead of overflowing, so
// that balances of many large amounts stay defined.
std::int64_t AddAmounts(std::int64_t a, std::int64_t b);
std::int64_t SubtractAmounts(std::int64_t a, std::int64_t b);
// The amount's size without its sign; unsigned, so the most negative
// amount has one too.
inline std::uint64_t AmountMagnitude(std::int64_t amount) {
  return amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
}
// amount * factor, held at the ends of the 64-bit range the same way.
std::int64_t MultiplyAmount(std::int64_t amount, std::int64_t factor);
