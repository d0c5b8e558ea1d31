// The Blowfish block cipher (64-bit blocks, 16 rounds) with its standard key
// schedule. A block is two 32-bit words; byte buffers are read big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

class Blowfish {
 public:
  // Keys the cipher with `length` bytes of `key`, taken cyclically. An empty
  // key leaves the initial P-array as it is (nothing is XORed into it).
  Blowfish(const std::uint8_t* key, std::size_t length);
  ~Blowfish();
  Blowfish(const Blowfish&) = delete;
  Blowfish& operator=(const Blowfish&) = delete;

  void EncryptBlock(std::uint32_t& left, std::uint32_t& right) const;
  void DecryptBlock(std::uint32_t& left, std::uint32_t& right) const;

  // Electronic-codebook mode over the whole 8-byte blocks of the buffer; a
  // trailing part shorter than a block is left unchanged.
  void EncryptBuffer(std::uint8_t* buffer, std::size_t length) const;
  void DecryptBuffer(std::uint8_t* buffer, std::size_t length) const;

 private:
  std::uint32_t Round(std::uint32_t x) const;
  // Sixteen rounds with the subkeys taken from `first` on in steps of `step`
  // (+1 encrypts, -1 from the last decrypts).
  void CipherBlock(std::uint32_t& left, std::uint32_t& right, int first, int step) const;
  void CipherBuffer(std::uint8_t* buffer, std::size_t length, int first, int step) const;

  std::uint32_t p_[18];
  std::uint32_t s_[4][256];
};
