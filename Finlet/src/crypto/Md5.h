/*
 * Declares an MD5 digest that works on 64-byte blocks; its constructor calls Reset, so a new
 * object can take input at once.
 */
#pragma once

#include "crypto/MessageDigest.h"

// The MD5 message digest (RFC 1321).
class Md5 : public MessageDigest {
 public:
  Md5() { Reset(); }
  ~Md5() override;
  void Reset() override;
  void Update(const std::uint8_t* data, std::size_t length) override;
  void Final(std::uint8_t digest[kDigestSize]) override;

 private:
  void Transform(const std::uint8_t block[64]);

  std::uint32_t state_[4];
  std::uint64_t bitCount_;
  std::uint8_t buffer_[64];
};
