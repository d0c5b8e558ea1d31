/*
 * Checks the cipher through its public calls: what happens with and without a key, which bytes of
 * a buffer change, and when a verifier matches. Most tests encipher a known byte pattern and
 * decipher it again, so they need no fixed cipher text.
 */
#include "model/CKVCipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Gives repeatable bytes that differ from their neighbours; the values wrap past 255, so index 36
// gives 255 and index 37 gives 6.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

TEST(CKVCipher, WithoutKeyLeavesDataUnchanged) {
  CKVCipher cipher;
  EXPECT_FALSE(cipher.HasKey());
  const std::vector<std::uint8_t> original = Pattern(40);
  std::vector<std::uint8_t> data = original;
  EXPECT_EQ(0, cipher.Encrypt(data.data(), data.size()));
  EXPECT_EQ(original, data);
  EXPECT_EQ(0, cipher.Decrypt(data.data(), data.size()));
  EXPECT_EQ(original, data);
}

TEST(CKVCipher, Enciphers72Of73Bytes) {
  CKVCipher cipher;
  cipher.SetKey("secret", 6);
  const std::vector<std::uint8_t> original = Pattern(73);
  std::vector<std::uint8_t> data = original;
  cipher.Encrypt(data.data(), data.size());
  // 73 bytes hold nine whole blocks of 8, and each must change. The byte at index 72 belongs to no
  // whole block and stays as it was.
  for (std::size_t block = 0; block < 9; ++block)
    EXPECT_NE(0, std::memcmp(&data[block * 8], &original[block * 8], 8)) << "block " << block;
  EXPECT_EQ(original[72], data[72]);
  cipher.Decrypt(data.data(), data.size());
  EXPECT_EQ(original, data);
}

// Both keys come down to the same six bytes, so the "XYZ" behind them must have no effect.
TEST(CKVCipher, KeyUsesOnlyTheGivenLength) {
  CKVCipher longer, shorter;
  longer.SetKey("secretXYZ", 6);
  shorter.SetKey("secret", 6);
  std::vector<std::uint8_t> a = Pattern(16), b = Pattern(16);
  longer.Encrypt(a.data(), a.size());
  shorter.Encrypt(b.data(), b.size());
  EXPECT_EQ(a, b);
}

TEST(CKVCipher, NullPasswordAndClearKeyRemoveTheKey) {
  CKVCipher cipher;
  cipher.SetKey("pw", 2);
  EXPECT_TRUE(cipher.HasKey());
  cipher.SetKey(nullptr, 0);
  EXPECT_FALSE(cipher.HasKey());
  cipher.SetKey("pw", 2);
  cipher.ClearKey();
  EXPECT_FALSE(cipher.HasKey());
}

TEST(CKVCipher, EmptyPasswordIsAKey) {
  CKVCipher cipher;
  EXPECT_EQ(0, cipher.SetKey("", 0));
  EXPECT_TRUE(cipher.HasKey());
  std::vector<std::uint8_t> data = Pattern(8);
  cipher.Encrypt(data.data(), data.size());
  EXPECT_NE(Pattern(8), data);
  cipher.Decrypt(data.data(), data.size());
  EXPECT_EQ(Pattern(8), data);
}

TEST(CKVCipher, VerifierAcceptsOnlyTheSamePassword) {
  CKVCipher cipher;
  std::uint8_t stored[CKVCipher::kVerifierSize] = {};
  cipher.MakeVerifier(stored, "Tiger42");
  EXPECT_TRUE(cipher.Verify(stored, "Tiger42"));
  EXPECT_FALSE(cipher.Verify(stored, "Tiger43"));
  EXPECT_FALSE(cipher.Verify(stored, "tiger42"));
  EXPECT_FALSE(cipher.Verify(stored, "Tiger4"));
  EXPECT_FALSE(cipher.Verify(stored, ""));
  EXPECT_FALSE(cipher.HasKey());  // checking does not key the cipher
}

TEST(CKVCipher, VerifierIsFixedTextEncipheredInFiveBlocks) {
  CKVCipher cipher;
  std::uint8_t verifier[CKVCipher::kVerifierSize] = {};
  cipher.MakeVerifier(verifier, "pw");
  CKVCipher keyed;
  keyed.SetKey("pw", 2);
  keyed.Decrypt(verifier, sizeof verifier);
  // The text fills 39 bytes and its terminating zero the last, so deciphering all five blocks
  // gives back a proper C string.
  EXPECT_EQ(0, verifier[39]);
  EXPECT_EQ(39u, std::strlen(reinterpret_cast<const char*>(verifier)));

  std::uint8_t underKey[CKVCipher::kVerifierSize] = {};
  std::uint8_t underPassword[CKVCipher::kVerifierSize] = {};
  // A null password falls back on the key set before, which must give the same verifier as passing
  // "pw" itself.
  keyed.MakeVerifier(underKey, nullptr);
  cipher.MakeVerifier(underPassword, "pw");
  EXPECT_EQ(0, std::memcmp(underKey, underPassword, sizeof underKey));
  EXPECT_TRUE(keyed.Verify(underPassword, nullptr));
}

TEST(CKVCipher, VerifierWithoutPasswordOrKeyLeavesOutputAndNeverMatches) {
  CKVCipher cipher;
  std::uint8_t out[CKVCipher::kVerifierSize];
  // The fill value makes a write to the output visible.
  std::memset(out, 0xA5, sizeof out);
  cipher.MakeVerifier(out, nullptr);
  for (std::uint8_t b : out) EXPECT_EQ(0xA5, b);
  EXPECT_FALSE(cipher.Verify(out, nullptr));
  // An all-zero verifier must fail as well, since without password or key there is nothing to
  // compare it with.
  const std::uint8_t zeros[CKVCipher::kVerifierSize] = {};
  EXPECT_FALSE(cipher.Verify(zeros, nullptr));
}

TEST(CKVCipher, EmptyPasswordVerifierDiffersFromLongerPasswords) {
  CKVCipher cipher;
  std::uint8_t empty[CKVCipher::kVerifierSize] = {};
  cipher.MakeVerifier(empty, "");
  EXPECT_TRUE(cipher.Verify(empty, ""));
  EXPECT_FALSE(cipher.Verify(empty, "ab"));
}

}  // namespace
