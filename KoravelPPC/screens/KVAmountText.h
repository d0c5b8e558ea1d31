// Reading an amount a user typed: a text the amount check accepts made
// only of a sign, digits, grouping commas and at most two decimals, and, where the amount is stored as a magnitude,
// not below zero. A refusal says "Enter a valid amount." and puts the
// focus back on the field.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"

class KVAmountText {
 public:
  enum class Sign { kAny, kNotNegative };

  // The amount as a field shows it: two decimals after '.', no grouping.
  static std::u16string Format(std::int64_t amount);

  // The amount of the text; false when it is empty or no amount.
  static bool Parse(const char16_t* text, Sign sign, std::int64_t* amount);
  // The field's amount, or false after telling the user.
  static bool Read(HWND owner, HWND field, Sign sign, std::int64_t* amount);
};
