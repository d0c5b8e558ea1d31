/*
 * Does fixed-size unsigned arithmetic for modular powers. ModPower does its work through
 * ModMultiply, which forms a double-length product and then reduces it bit by bit with the two
 * helpers above a remainder array one digit wider than the modulus. Unused high digits are kept at
 * zero, so the loops can run over whole arrays without a stored length. Digits and intermediate
 * results are cleared after use.
 */
#include "crypto/BigInteger.h"

#include <cstring>

#include "crypto/SecureZero.h"

namespace {

constexpr int kProductDigits = 2 * BigInteger::kMaxDigits;
// The running remainder is below twice the modulus: one digit more.
constexpr int kRemainderDigits = BigInteger::kMaxDigits + 1;

// Compares from the top digit down; a nonzero extra digit settles it, as the modulus has none
// there. Equality counts as true, so a remainder equal to the modulus is reduced to 0.
bool RemainderAtLeast(const std::uint32_t* r, const BigInteger& m) {
  if (r[BigInteger::kMaxDigits] != 0) return true;
  for (int i = BigInteger::kMaxDigits - 1; i >= 0; --i) {
    if (r[i] != m.Digit(i)) return r[i] > m.Digit(i);
  }
  return true;
}

void SubtractModulus(std::uint32_t* r, const BigInteger& m) {
  std::uint64_t borrow = 0;
  for (int i = 0; i < kRemainderDigits; ++i) {
    std::uint64_t digit = i < BigInteger::kMaxDigits ? m.Digit(i) : 0;
    std::uint64_t difference = static_cast<std::uint64_t>(r[i]) - digit - borrow;
    r[i] = static_cast<std::uint32_t>(difference);
    // The unsigned difference wraps when the digit is too small, which sets its top bit: 0 - 1
    // stores 0xFFFFFFFF and borrows 1 from the next digit.
    borrow = (difference >> 63) & 1;
  }
}

}  // namespace

BigInteger::BigInteger() { std::memset(digits_, 0, sizeof(digits_)); }

BigInteger::BigInteger(std::uint32_t value) : BigInteger() { digits_[0] = value; }

BigInteger::~BigInteger() { SecureZero(digits_, sizeof(digits_)); }

BigInteger::BigInteger(const BigInteger& other) { std::memcpy(digits_, other.digits_, sizeof(digits_)); }

BigInteger& BigInteger::operator=(const BigInteger& other) {
  std::memcpy(digits_, other.digits_, sizeof(digits_));
  return *this;
}

bool BigInteger::FromBigEndian(const std::uint8_t* bytes, std::size_t length) {
  std::memset(digits_, 0, sizeof(digits_));
  for (std::size_t i = 0; i < length; ++i) {
    std::size_t fromRight = length - 1 - i;
    if (fromRight >= kMaxDigits * 4) {
      // Excess bytes come first in big-endian order, so leading zeros are skipped, and on failure
      // the number is still zero.
      if (bytes[i] != 0) return false;
      continue;
    }
    // For the bytes 01 02 03 04 05, the first has fromRight 4 and goes to the bottom of digit 1,
    // while digit 0 becomes 0x02030405.
    digits_[fromRight / 4] |= static_cast<std::uint32_t>(bytes[i]) << (8 * (fromRight % 4));
  }
  return true;
}

bool BigInteger::ToBigEndian(std::uint8_t* bytes, std::size_t length) const {
  // Checks the bytes that would be cut off before writing, so a failure leaves the output
  // untouched.
  for (std::size_t fromRight = length; fromRight < kMaxDigits * 4; ++fromRight)
    if ((digits_[fromRight / 4] >> (8 * (fromRight % 4))) & 0xFF) return false;
  for (std::size_t i = 0; i < length; ++i) {
    std::size_t fromRight = length - 1 - i;
    bytes[i] = fromRight < kMaxDigits * 4
                   ? static_cast<std::uint8_t>(digits_[fromRight / 4] >> (8 * (fromRight % 4)))
                   : 0;
  }
  return true;
}

int BigInteger::Compare(const BigInteger& other) const {
  for (int i = kMaxDigits - 1; i >= 0; --i)
    if (digits_[i] != other.digits_[i]) return digits_[i] < other.digits_[i] ? -1 : 1;
  return 0;
}

bool BigInteger::IsZero() const { return SignificantDigits() == 0; }

int BigInteger::SignificantDigits() const {
  int n = kMaxDigits;
  while (n > 0 && digits_[n - 1] == 0) --n;
  return n;
}

void BigInteger::ModMultiply(const BigInteger& a, const BigInteger& b, const BigInteger& modulus,
                             BigInteger& result) {
  std::uint32_t product[kProductDigits] = {};
  for (int i = 0; i < kMaxDigits; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < kMaxDigits; ++j) {
      // This cannot overflow: (2^32 - 1)^2 plus twice (2^32 - 1) is exactly 2^64 - 1.
      std::uint64_t t = static_cast<std::uint64_t>(a.digits_[i]) * b.digits_[j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    // Earlier rows have not reached this digit yet, so the carry is assigned and not added.
    product[i + kMaxDigits] = static_cast<std::uint32_t>(carry);
  }
  // Shift the product into the remainder bit by bit, most significant first.
  std::uint32_t remainder[kRemainderDigits] = {};
  for (int bit = kProductDigits * 32 - 1; bit >= 0; --bit) {
    std::uint32_t carry = (product[bit / 32] >> (bit % 32)) & 1;
    for (int i = 0; i < kRemainderDigits; ++i) {
      std::uint32_t next = remainder[i] >> 31;
      remainder[i] = (remainder[i] << 1) | carry;
      carry = next;
    }
    // One subtraction is enough: a remainder below m becomes at most 2m - 1 after doubling and
    // adding a bit.
    if (RemainderAtLeast(remainder, modulus)) SubtractModulus(remainder, modulus);
  }
  // The result is written only after the inputs are used up, so it may be the same object as a or
  // b, as ModPower relies on.
  std::memcpy(result.digits_, remainder, sizeof(result.digits_));
  SecureZero(product, sizeof(product));
  SecureZero(remainder, sizeof(remainder));
}

void BigInteger::ModPower(const BigInteger& base, const BigInteger& exponent,
                          const BigInteger& modulus, BigInteger& result) {
  BigInteger one(1);
  // Entry 0 is not used, because a zero pair skips the multiplication. Multiplying the base by one
  // reduces it below the modulus first.
  BigInteger powers[4];
  ModMultiply(base, one, modulus, powers[1]);
  ModMultiply(powers[1], powers[1], modulus, powers[2]);
  ModMultiply(powers[2], powers[1], modulus, powers[3]);

  BigInteger running;
  // This is also the answer for a zero exponent; for a modulus of 1 it is 0.
  ModMultiply(one, one, modulus, running);  // 1 mod modulus
  int top = exponent.SignificantDigits();
  for (int digit = top - 1; digit >= 0; --digit) {
    std::uint32_t value = exponent.digits_[digit];
    int shift = 30;
    // Leading zero pairs are skipped in the top digit only; in lower digits they still stand for
    // squarings. For 65537 the scan starts at shift 16 and takes 9 pairs, which makes 18 squarings
    // and 2 multiplications.
    if (digit == top - 1)
      while (shift > 0 && ((value >> shift) & 3) == 0) shift -= 2;
    for (; shift >= 0; shift -= 2) {
      ModMultiply(running, running, modulus, running);
      ModMultiply(running, running, modulus, running);
      std::uint32_t pair = (value >> shift) & 3;
      if (pair != 0) ModMultiply(running, powers[pair], modulus, running);
    }
  }
  result = running;
}
