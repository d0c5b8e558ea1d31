#pragma once

#include <cstdint>

// An RSA public key: modulus and exponent big-endian, right-aligned in 128
// bytes; moduli of up to 1,024 bits.
struct RsaPublicKey {
  std::uint32_t bits;
  std::uint8_t modulus[128];
  std::uint8_t exponent[128];
};

// Codes of the signature check, in the numbering of the PKCS toolkits.
enum SignatureError : int {
  kSignatureOk = 0,
  kSignatureDataError = 1025,
  kSignatureDigestAlgorithmError = 1026,
  kSignatureLengthError = 1030,
  kSignaturePublicKeyError = 1034,
  kSignatureMismatch = 1035,
};

// The RSA public operation on a PKCS #1 block of type 1: writes the data
// after the padding into output (room for 128 bytes) and its length.
int RsaPublicDecrypt(std::uint8_t* output, unsigned* outputLength, const std::uint8_t* input,
                     unsigned inputLength, const RsaPublicKey& key);
