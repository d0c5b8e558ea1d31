/*
 * Declares an MD2 digest that is ready for input once constructed, as the constructor calls Reset.
 */
#pragma once

#include "crypto/MessageDigest.h"

// The MD2 message digest (RFC 1319).
class Md2 : public MessageDigest {
 public:
  Md2() { Reset(); }
  ~Md2() override;
  void Reset() override;
  void Update(const std::uint8_t* data, std::size_t length) override;
  void Final(std::uint8_t digest[kDigestSize]) override;

 private:
  void Transform(const std::uint8_t block[16]);

  std::uint8_t state_[16];
  std::uint8_t checksum_[16];
  // Input waiting for a full block; used_ counts it and is below 16 between calls.
  std::uint8_t buffer_[16];
  std::size_t used_;
};
