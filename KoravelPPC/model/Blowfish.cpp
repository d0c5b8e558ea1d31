/*
 * Implements the Blowfish key schedule and runs blocks or whole buffers through the cipher. The
 * constructor mixes the key into the P-array and then uses the half-built cipher itself to replace
 * the P-array and the S-boxes. After that the state stays fixed until the destructor wipes it.
 * Encryption and decryption share one routine and differ in the direction in which it walks the
 * subkeys.
 */
#include "model/Blowfish.h"

#include <cstring>
#include <utility>

#include "model/BlowfishTables.h"

namespace {

std::uint32_t ReadBigEndian32(const std::uint8_t* from) {
  return (static_cast<std::uint32_t>(from[0]) << 24) | (static_cast<std::uint32_t>(from[1]) << 16) |
         (static_cast<std::uint32_t>(from[2]) << 8) | static_cast<std::uint32_t>(from[3]);
}

void WriteBigEndian32(std::uint8_t* to, std::uint32_t value) {
  to[0] = static_cast<std::uint8_t>(value >> 24);
  to[1] = static_cast<std::uint8_t>(value >> 16);
  to[2] = static_cast<std::uint8_t>(value >> 8);
  to[3] = static_cast<std::uint8_t>(value);
}

// Clears key material so that it does not linger in freed memory.
void Wipe(void* memory, std::size_t size) {
  // Writes through a volatile pointer may not be optimised away, as plain ones could be for an
  // object about to end.
  volatile std::uint8_t* bytes = static_cast<volatile std::uint8_t*>(memory);
  while (size--) *bytes++ = 0;
}

}  // namespace

Blowfish::Blowfish(const std::uint8_t* key, std::size_t length) {
  std::memcpy(p_, kBlowfishInitialP, sizeof p_);
  std::memcpy(s_, kBlowfishInitialS, sizeof s_);

  // A zero length has to be kept out, because the index below is taken modulo the length.
  if (key != nullptr && length > 0) {
    std::size_t next = 0;
    // The 18 words take 72 key bytes, so a shorter key repeats and bytes past the 72nd have no
    // effect. With an 8-byte key, even words use bytes 0-3 and odd words bytes 4-7.
    for (std::uint32_t& word : p_) {
      std::uint32_t keyWord = 0;
      for (int i = 0; i < 4; ++i) {
        keyWord = (keyWord << 8) | key[next];
        next = (next + 1) % length;
      }
      word ^= keyWord;
    }
  }

  // The block is carried on from one call to the next, P-array first and S-boxes after it. Each
  // result changes the state used for the following one, so the order cannot be altered or the
  // loops run in parallel.
  std::uint32_t left = 0, right = 0;
  for (int i = 0; i < 18; i += 2) {
    EncryptBlock(left, right);
    p_[i] = left;
    p_[i + 1] = right;
  }
  for (auto& box : s_) {
    for (int i = 0; i < 256; i += 2) {
      EncryptBlock(left, right);
      box[i] = left;
      box[i + 1] = right;
    }
  }
}

Blowfish::~Blowfish() {
  Wipe(p_, sizeof p_);
  Wipe(s_, sizeof s_);
}

std::uint32_t Blowfish::Round(std::uint32_t x) const {
  const std::uint32_t a = s_[0][x >> 24];
  const std::uint32_t b = s_[1][(x >> 16) & 0xFF];
  const std::uint32_t c = s_[2][(x >> 8) & 0xFF];
  const std::uint32_t d = s_[3][x & 0xFF];
  return ((a + b) ^ c) + d;
}

void Blowfish::CipherBlock(std::uint32_t& left, std::uint32_t& right, int first, int step) const {
  std::uint32_t l = left, r = right;
  for (int i = 0; i < 16; ++i) {
    l ^= p_[first + i * step];
    r ^= Round(l);
    std::swap(l, r);
  }
  // Undoes the swap of the last round before the two remaining subkeys are applied.
  std::swap(l, r);
  r ^= p_[first + 16 * step];
  l ^= p_[first + 17 * step];
  left = l;
  right = r;
}

void Blowfish::EncryptBlock(std::uint32_t& left, std::uint32_t& right) const {
  CipherBlock(left, right, 0, 1);
}

void Blowfish::DecryptBlock(std::uint32_t& left, std::uint32_t& right) const {
  // Starting at 17 and stepping down, the rounds use subkeys 17 to 2 and the final step 1 and 0.
  CipherBlock(left, right, 17, -1);
}

void Blowfish::CipherBuffer(std::uint8_t* buffer, std::size_t length, int first, int step) const {
  // A length of 12 gives one block at 0; a second would end at 16, past the buffer.
  for (std::size_t at = 0; at + 8 <= length; at += 8) {
    std::uint32_t left = ReadBigEndian32(buffer + at);
    std::uint32_t right = ReadBigEndian32(buffer + at + 4);
    CipherBlock(left, right, first, step);
    WriteBigEndian32(buffer + at, left);
    WriteBigEndian32(buffer + at + 4, right);
  }
}

void Blowfish::EncryptBuffer(std::uint8_t* buffer, std::size_t length) const {
  CipherBuffer(buffer, length, 0, 1);
}

void Blowfish::DecryptBuffer(std::uint8_t* buffer, std::size_t length) const {
  CipherBuffer(buffer, length, 17, -1);
}
