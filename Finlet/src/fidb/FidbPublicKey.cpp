// Only this function may live in this file: test programs replace it at link
// time with one compiled against their own key.
#include "fidb/FidbPublicKey.h"

#include <cstring>

#include "FidbPublicKeyData.h"

namespace {

RsaPublicKey MakeKey() {
  static_assert(sizeof(kFidbKeyModulus) <= 128 && sizeof(kFidbKeyExponent) <= 128);
  RsaPublicKey key{};
  key.bits = kFidbKeyBits;
  std::memcpy(key.modulus + 128 - sizeof(kFidbKeyModulus), kFidbKeyModulus, sizeof(kFidbKeyModulus));
  std::memcpy(key.exponent + 128 - sizeof(kFidbKeyExponent), kFidbKeyExponent,
              sizeof(kFidbKeyExponent));
  return key;
}

}  // namespace

const RsaPublicKey& FidbPublicKey() {
  static const RsaPublicKey key = MakeKey();
  return key;
}
