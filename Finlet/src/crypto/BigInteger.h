#pragma once

#include <cstddef>
#include <cstdint>

// An unsigned integer of up to 33 32-bit digits (least significant first),
// enough for RSA moduli of 1,024 bits. Cleared when destroyed.
class BigInteger {
 public:
  static constexpr int kMaxDigits = 33;

  BigInteger();
  explicit BigInteger(std::uint32_t value);
  ~BigInteger();
  BigInteger(const BigInteger& other);
  BigInteger& operator=(const BigInteger& other);

  // False when the number does not fit.
  bool FromBigEndian(const std::uint8_t* bytes, std::size_t length);
  // Right-aligned in exactly length bytes; false when it needs more.
  bool ToBigEndian(std::uint8_t* bytes, std::size_t length) const;

  int Compare(const BigInteger& other) const;
  bool IsZero() const;
  int SignificantDigits() const;
  std::uint32_t Digit(int index) const { return digits_[index]; }

  // result = a * b mod modulus; modulus must not be zero.
  static void ModMultiply(const BigInteger& a, const BigInteger& b, const BigInteger& modulus,
                          BigInteger& result);
  // result = base ^ exponent mod modulus, scanning the exponent two bits at
  // a time; modulus must not be zero.
  static void ModPower(const BigInteger& base, const BigInteger& exponent,
                       const BigInteger& modulus, BigInteger& result);

 private:
  std::uint32_t digits_[kMaxDigits];
};
