// Amount texts. Reading an amount a user typed: a text the amount check
// accepts made only of a sign, digits, grouping commas and at most two
// decimals, and, where the amount is stored as a magnitude, not below zero.
// A refusal says "Enter a valid amount." and puts the focus back on the
// field. Showing one: in a field, in a list with its currency prefix, or
// shortened to thousands where it does not fit.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"

class KVAmountText {
 public:
  enum class Sign { kAny, kNotNegative };

  // The amount as a field shows it: two decimals after '.', no grouping.
  static std::u16string Format(std::int64_t amount);
  // The amount as lists and totals show it: "prefix " before it when there
  // is a prefix, a blank after it, the decimals only when `showDecimals`.
  static std::u16string Display(std::int64_t amount, bool showDecimals, const std::u16string& prefix);
  // A displayed amount as it fits `width` in the font of `dc`: whole, or its
  // number without the last three whole digits (and decimals) and with 'K'.
  static std::u16string Abbreviate(HDC dc, const std::u16string& text, int width, bool withDecimals);

  // Whether the amount check accepts the text: a sign, the digits and one
  // point, fewer than 20 digits, within the stored range. Empty passes.
  static bool IsAccepted(const std::u16string& text);
  // The same for a required amount, which may not be empty; a refused one
  // is told over the field's window, and the field takes the focus.
  static bool Require(HWND field, const std::u16string& text);

  // The amount of the text; false when it is empty or no amount.
  static bool Parse(const char16_t* text, Sign sign, std::int64_t* amount);
  // The field's amount, or false after telling the user.
  static bool Read(HWND owner, HWND field, Sign sign, std::int64_t* amount);
};
