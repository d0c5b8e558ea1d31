#pragma once

#include <cstddef>
#include <cstdint>

// A 16-byte message digest fed in pieces of any size.
class MessageDigest {
 public:
  static constexpr std::size_t kDigestSize = 16;
  virtual ~MessageDigest() = default;
  virtual void Reset() = 0;
  virtual void Update(const std::uint8_t* data, std::size_t length) = 0;
  // Writes the digest and leaves the state cleared; Reset before reuse.
  virtual void Final(std::uint8_t digest[kDigestSize]) = 0;
};
