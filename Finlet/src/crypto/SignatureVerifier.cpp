/*
 * Checks a signature by building the block content it should hold and comparing that with what the
 * public key recovers. Init chooses the digest, Update feeds the message, and Final puts the
 * digest behind a fixed prefix and makes the comparison. Init has to come first: without a digest,
 * Update drops its data and Final returns an error.
 */
#include "crypto/SignatureVerifier.h"

#include <cstring>
#include <new>

#include "crypto/Md2.h"
#include "crypto/Md5.h"
#include "crypto/SecureZero.h"

namespace {

// 18 bytes of prefix and 16 of digest.
constexpr unsigned kDigestInfoSize = 34;
constexpr unsigned kMaxSignature = 128;
constexpr std::uint8_t kDigestInfoPrefix[18] = {0x30, 0x20, 0x30, 0x0C, 0x06, 0x08, 0x2A, 0x86, 0x48,
                                                0x86, 0xF7, 0x0D, 0x02, 0x00, 0x05, 0x00, 0x04, 0x10};
constexpr unsigned kDigestCodeOffset = 13;

}  // namespace

int SignatureVerifier::Init(int digestCode) {
  if (digestCode == kMd2)
    digest_.reset(new (std::nothrow) Md2());
  else if (digestCode == kMd5)
    digest_.reset(new (std::nothrow) Md5());
  else
    return kSignatureDigestAlgorithmError;
  digestCode_ = digestCode;
  // A failed allocation leaves digest_ null and is reported like an unknown digest code.
  return digest_ ? kSignatureOk : kSignatureDigestAlgorithmError;
}

void SignatureVerifier::Update(const std::uint8_t* data, std::size_t length) {
  if (digest_) digest_->Update(data, length);
}

int SignatureVerifier::Final(const std::uint8_t* signature, unsigned length,
                             const RsaPublicKey& key) {
  if (!digest_) return kSignatureDigestAlgorithmError;
  if (length > kMaxSignature) return kSignatureLengthError;
  std::uint8_t expected[kDigestInfoSize];
  std::memcpy(expected, kDigestInfoPrefix, sizeof(kDigestInfoPrefix));
  expected[kDigestCodeOffset] = digestCode_ == kMd2 ? 0x02 : 0x05;  // last byte of the OID
  digest_->Final(expected + sizeof(kDigestInfoPrefix));
  // Makes the digest ready for another message without a new Init.
  digest_->Reset();

  std::uint8_t decrypted[kMaxSignature];
  unsigned decryptedLength = 0;
  int error = kSignatureOk;
  // Length and padding errors from the decryption are all reported as 1034. The recovered data
  // must be exactly 34 bytes long, so extra bytes after a matching digest count as a mismatch.
  if (RsaPublicDecrypt(decrypted, &decryptedLength, signature, length, key) != kSignatureOk)
    error = kSignaturePublicKeyError;
  else if (decryptedLength != kDigestInfoSize ||
           std::memcmp(decrypted, expected, kDigestInfoSize) != 0)
    error = kSignatureMismatch;
  SecureZero(expected, sizeof(expected));
  SecureZero(decrypted, sizeof(decrypted));
  return error;
}
