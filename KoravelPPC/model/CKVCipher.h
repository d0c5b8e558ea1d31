// The data-password cipher: Blowfish keyed by the application password. It
// enciphers the online credentials in the account files and makes the
// verifier that checks a typed password without storing it.
//
// The verifier is a fixed text enciphered under the password, so anyone with
// the stored verifier can test guesses offline; the format is kept because
// the data files and the desktop side depend on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class Blowfish;

class CKVCipher {
 public:
  static constexpr std::size_t kVerifierSize = 40;

  CKVCipher();
  ~CKVCipher();
  CKVCipher(const CKVCipher&) = delete;
  CKVCipher& operator=(const CKVCipher&) = delete;

  // Keys the cipher with the first `length` bytes of the password (an empty
  // password is a valid key); a null password leaves it without a key.
  int SetKey(const char* password, std::size_t length);
  int ClearKey();
  bool HasKey() const { return context_ != nullptr; }

  // Encipher or decipher the whole 8-byte blocks of the buffer in place;
  // without a key nothing changes.
  int Encrypt(void* buffer, std::size_t length) const;
  int Decrypt(void* buffer, std::size_t length) const;

  // The verifier text enciphered under the password, or under the current
  // key for a null password; with neither the output is left unchanged.
  int MakeVerifier(std::uint8_t out[kVerifierSize], const char* password) const;
  bool Verify(const std::uint8_t stored[kVerifierSize], const char* password) const;

 private:
  std::unique_ptr<Blowfish> context_;
};
