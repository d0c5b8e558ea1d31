/*
 * Holds at most one keyed Blowfish context, and the presence of that context is the whole key
 * state. Enciphering and deciphering work in place through it, and checking a password makes a new
 * verifier and compares it with the stored one.
 */
#include "model/CKVCipher.h"

#include <cstring>

#include "model/Blowfish.h"

namespace {

// 39 characters and the terminating zero: five cipher blocks.
constexpr char kVerifierText[CKVCipher::kVerifierSize] = "Koravel data password verification text";
static_assert(sizeof kVerifierText == CKVCipher::kVerifierSize);

std::unique_ptr<Blowfish> MakeContext(const char* password, std::size_t length) {
  return std::make_unique<Blowfish>(reinterpret_cast<const std::uint8_t*>(password), length);
}

}  // namespace

CKVCipher::CKVCipher() = default;
CKVCipher::~CKVCipher() = default;

int CKVCipher::SetKey(const char* password, std::size_t length) {
  context_.reset();
  if (password != nullptr) context_ = MakeContext(password, length);
  return 0;
}

int CKVCipher::ClearKey() {
  context_.reset();
  return 0;
}

// The result is 0 with or without a key, so a caller who must know whether the data was enciphered
// has to ask HasKey.
int CKVCipher::Encrypt(void* buffer, std::size_t length) const {
  if (context_ && buffer != nullptr)
    context_->EncryptBuffer(static_cast<std::uint8_t*>(buffer), length);
  return 0;
}

int CKVCipher::Decrypt(void* buffer, std::size_t length) const {
  if (context_ && buffer != nullptr)
    context_->DecryptBuffer(static_cast<std::uint8_t*>(buffer), length);
  return 0;
}

int CKVCipher::MakeVerifier(std::uint8_t out[kVerifierSize], const char* password) const {
  if (password != nullptr) {
    // A context of its own lets a typed password be tried without touching the current key.
    std::unique_ptr<Blowfish> temporary = MakeContext(password, std::strlen(password));
    std::memcpy(out, kVerifierText, kVerifierSize);
    temporary->EncryptBuffer(out, kVerifierSize);
  } else if (context_) {
    std::memcpy(out, kVerifierText, kVerifierSize);
    context_->EncryptBuffer(out, kVerifierSize);
  }
  return 0;
}

bool CKVCipher::Verify(const std::uint8_t stored[kVerifierSize], const char* password) const {
  if (stored == nullptr) return false;
  std::uint8_t made[kVerifierSize] = {};
  std::memcpy(made, stored, kVerifierSize);
  made[0] ^= 0xFF;  // so that "left unchanged" can never compare equal
  MakeVerifier(made, password);
  std::uint8_t difference = 0;
  // Collects the differences of all 40 bytes, so the loop takes as many steps for an early
  // mismatch as for a late one.
  for (std::size_t i = 0; i < kVerifierSize; ++i) difference |= made[i] ^ stored[i];
  return difference == 0;
}
