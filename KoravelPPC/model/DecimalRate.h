// A conversion rate held as the decimal its text writes, so that an amount
// times the rate is worked out exactly before it is cut to the hundredth.
// Texts use '.' whatever the locale.
#pragma once

#include <cstdint>
#include <string>

class DecimalRate {
 public:
  // The rate with `decimals` decimals (1 to 9); zero for a rate that is no number.
  static std::string Format(double rate, int decimals = 6);
  // Blanks, an optional sign, digits, '.', digits; the text after them is
  // ignored, and a text without digits reads as 0.
  static DecimalRate Parse(const char* text);

  bool IsNegative() const { return negative_; }
  bool IsZero() const { return digits_.find_first_not_of('0') == std::string::npos; }

  // `amount` times the rate, truncated toward zero; false (nothing
  // written) when the product is beyond what an amount may hold.
  bool Apply(std::int64_t amount, std::int64_t* result) const;

 private:
  bool negative_ = false;
  std::string digits_;  // integer and fraction digits together, most significant first
  std::size_t decimals_ = 0;  // how many of them follow the '.'
};
