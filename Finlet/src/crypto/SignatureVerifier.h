#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "crypto/MessageDigest.h"
#include "crypto/RsaPublicKey.h"

// Checks a PKCS #1 v1.5 signature (block type 1 with a DigestInfo) of a
// message fed in pieces, with MD2 or MD5.
class SignatureVerifier {
 public:
  static constexpr int kMd2 = 3;
  static constexpr int kMd5 = 5;

  // 0, or 1026 for a digest code other than 3 and 5.
  int Init(int digestCode);
  void Update(const std::uint8_t* data, std::size_t length);
  // 0 when the signature matches; the digest then starts again.
  int Final(const std::uint8_t* signature, unsigned length, const RsaPublicKey& key);

 private:
  int digestCode_ = 0;
  std::unique_ptr<MessageDigest> digest_;
};
