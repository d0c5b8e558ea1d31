// Amounts and rates as banks write them in an answer.
#pragma once

#include <cstddef>
#include <string>

namespace finlet {

// The digits of a decimal number, most significant first, and how many of
// them follow the point; no zeros that carry no value.
struct BankDecimal {
  bool negative = false;
  std::string digits;
  std::size_t decimals = 0;
};

// A sign, then digits with points or commas: the last of '.' and ',' is
// the decimal mark and comes once, the other one groups digits. False for
// any other text.
bool ReadBankDecimal(const char* text, BankDecimal& number);

// Whether the number, rounded to the hundredth as amounts are read (a third
// decimal of 5 or more rounds away from zero), is at most the largest
// amount the program keeps (kFinletLargestAmount) in magnitude.
bool IsStorableAmount(const BankDecimal& number);

// An amount text that reads as a number and is storable.
bool IsStorableAmountText(const char* text);

}  // namespace finlet
