/*
 * Computes the MD2 digest. Update gathers input into a 16-byte buffer, and Transform works each
 * full block into both the state and a running checksum. Final pads the message, feeds the
 * checksum as one more block and copies the state out as the digest. It then calls Reset, so the
 * object can take the next message at once.
 */
#include "crypto/Md2.h"

#include <algorithm>
#include <cstring>

#include "crypto/SecureZero.h"

namespace {

// Permutation of 0..255 built from the digits of pi.
constexpr std::uint8_t kPiSubstitution[256] = {
    41,  46,  67,  201, 162, 216, 124, 1,   61,  54,  84,  161, 236, 240, 6,   19,  98,  167, 5,
    243, 192, 199, 115, 140, 152, 147, 43,  217, 188, 76,  130, 202, 30,  155, 87,  60,  253, 212,
    224, 22,  103, 66,  111, 24,  138, 23,  229, 18,  190, 78,  196, 214, 218, 158, 222, 73,  160,
    251, 245, 142, 187, 47,  238, 122, 169, 104, 121, 145, 21,  178, 7,   63,  148, 194, 16,  137,
    11,  34,  95,  33,  128, 127, 93,  154, 90,  144, 50,  39,  53,  62,  204, 231, 191, 247, 151,
    3,   255, 25,  48,  179, 72,  165, 181, 209, 215, 94,  146, 42,  172, 86,  170, 198, 79,  184,
    56,  210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4,   241, 69,  157, 112, 89,  100,
    113, 135, 32,  134, 91,  207, 101, 230, 45,  168, 2,   27,  96,  37,  173, 174, 176, 185, 246,
    28,  70,  97,  105, 52,  64,  126, 15,  85,  71,  163, 35,  221, 81,  175, 58,  195, 92,  249,
    206, 186, 197, 234, 38,  44,  83,  13,  110, 133, 40,  132, 9,   211, 223, 205, 244, 65,  129,
    77,  82,  106, 220, 55,  200, 108, 193, 171, 250, 36,  225, 123, 8,   12,  189, 177, 74,  120,
    136, 149, 139, 227, 99,  232, 109, 233, 203, 213, 254, 59,  0,   29,  57,  242, 239, 183, 14,
    102, 88,  208, 228, 166, 119, 114, 248, 235, 117, 75,  10,  49,  68,  80,  180, 143, 237, 31,
    26,  219, 153, 141, 51,  159, 17,  131, 20};

}  // namespace

Md2::~Md2() {
  SecureZero(state_, sizeof(state_));
  SecureZero(checksum_, sizeof(checksum_));
  SecureZero(buffer_, sizeof(buffer_));
}

void Md2::Reset() {
  std::memset(state_, 0, sizeof(state_));
  std::memset(checksum_, 0, sizeof(checksum_));
  std::memset(buffer_, 0, sizeof(buffer_));
  used_ = 0;
}

// Mixes a 48-byte work area made of the state, the block and the XOR of the two; its first 16
// bytes become the new state.
void Md2::Transform(const std::uint8_t block[16]) {
  std::uint8_t x[48];
  for (int i = 0; i < 16; ++i) {
    x[i] = state_[i];
    x[16 + i] = block[i];
    x[32 + i] = state_[i] ^ block[i];
  }
  std::uint8_t t = 0;
  for (int round = 0; round < 18; ++round) {
    // Each byte is changed by the table entry of the byte just before it. Because t is kept
    // between rounds, the end of the area also affects its start in the next round.
    for (int k = 0; k < 48; ++k) t = x[k] ^= kPiSubstitution[t];
    t = static_cast<std::uint8_t>(t + round);
  }
  std::memcpy(state_, x, 16);
  // The checksum byte mixes with the previous checksum byte, as corrected
  // after the RFC's first publication.
  std::uint8_t last = checksum_[15];
  for (int i = 0; i < 16; ++i) last = checksum_[i] ^= kPiSubstitution[block[i] ^ last];
  SecureZero(x, sizeof(x));
}

void Md2::Update(const std::uint8_t* data, std::size_t length) {
  while (length > 0) {
    // used_ is below 16 here, so n is at least 1 and the loop ends. With 13 bytes waiting and 20
    // arriving, the steps take 3, 16 and 1.
    std::size_t n = std::min<std::size_t>(16 - used_, length);
    std::memcpy(buffer_ + used_, data, n);
    used_ += n;
    data += n;
    length -= n;
    if (used_ == 16) {
      Transform(buffer_);
      used_ = 0;
    }
  }
}

void Md2::Final(std::uint8_t digest[kDigestSize]) {
  std::uint8_t padding[16];
  // Padding is always added, 1 to 16 bytes that each hold their count: 13 waiting bytes get three
  // 3s, and an empty buffer gets sixteen 16s. The buffer thus ends on a block boundary.
  std::uint8_t value = static_cast<std::uint8_t>(16 - used_);
  std::memset(padding, value, value);
  Update(padding, value);
  std::uint8_t checksum[16];
  // Taken after the padding, since the padding block changes the checksum as well.
  std::memcpy(checksum, checksum_, 16);
  Update(checksum, 16);
  std::memcpy(digest, state_, 16);
  SecureZero(checksum, sizeof(checksum));
  Reset();
}
