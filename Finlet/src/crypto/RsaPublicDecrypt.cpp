/*
 * Applies an RSA public key to a signature and strips the type 1 padding. After the length checks
 * the input is raised to the key's exponent, written back at the width of the modulus and searched
 * for the start of its data. The output and its length are written only on success.
 */
#include <cstring>

#include "crypto/BigInteger.h"
#include "crypto/RsaPublicKey.h"
#include "crypto/SecureZero.h"

namespace {

constexpr unsigned kKeyBytes = 128;
constexpr unsigned kMinimumPadding = 8;

// 00 01 FF..FF 00 data: the offset of data, or 0 when the block is not so.
unsigned DataOffsetOfTypeOneBlock(const std::uint8_t* block, unsigned length) {
  if (length < 2 || block[0] != 0x00 || block[1] != 0x01) return 0;
  unsigned i = 2;
  while (i < length - 1 && block[i] == 0xFF) ++i;
  // The loop stops at the last byte at the latest, so this read stays inside the block.
  if (block[i] != 0x00) return 0;
  if (i - 2 < kMinimumPadding) return 0;
  // At least 11 for a valid block, so 0 is free to mean failure. In a 128-byte block with 34 data
  // bytes, i stops at 93 and the offset is 94.
  return i + 1;
}

}  // namespace

int RsaPublicDecrypt(std::uint8_t* output, unsigned* outputLength, const std::uint8_t* input,
                     unsigned inputLength, const RsaPublicKey& key) {
  // Rounds up to whole bytes: 1,024 and 1,017 bits both give 128, 1,016 gives 127.
  const unsigned modulusLength = (key.bits + 7) / 8;
  if (modulusLength > kKeyBytes || modulusLength == 0 || inputLength > modulusLength)
    return kSignatureLengthError;
  BigInteger message, modulus, exponent;
  message.FromBigEndian(input, inputLength);
  modulus.FromBigEndian(key.modulus, kKeyBytes);
  exponent.FromBigEndian(key.exponent, kKeyBytes);
  // This also refuses a zero modulus, which ModPower must not get, since no message is below zero.
  if (message.Compare(modulus) >= 0) return kSignatureDataError;

  BigInteger result;
  BigInteger::ModPower(message, exponent, modulus, result);
  std::uint8_t block[kKeyBytes];
  if (!result.ToBigEndian(block, modulusLength)) return kSignatureLengthError;
  unsigned offset = DataOffsetOfTypeOneBlock(block, modulusLength);
  int error = kSignatureOk;
  if (offset == 0) {
    error = kSignatureDataError;
  } else {
    *outputLength = modulusLength - offset;
    std::memcpy(output, block + offset, *outputLength);
  }
  SecureZero(block, sizeof(block));
  return error;
}
