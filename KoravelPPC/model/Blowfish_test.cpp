/*
 * Checks the cipher against a file of known key, clear and cipher triples, and then its handling
 * of an empty key, byte order and incomplete blocks. The file reader sorts its lines by section
 * into two lists, and the same round-trip check runs over both.
 */
#include "model/Blowfish.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/ModelTestData.h"

namespace {

std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  // Takes whole pairs of digits; a single character left at the end is ignored.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

struct Vector {
  std::vector<std::uint8_t> key, clear, cipher;
};

// Reads the ECB table and the set_key lines of the published vector file.
void ReadVectors(std::vector<Vector>& ecb, std::vector<Vector>& setKey) {
  std::ifstream file(platform::test::TestDataPath("blowfish_eric_young_vectors.txt"));
  // A failed assertion leaves just this function, not the calling test, which goes on with empty
  // lists and stops at its own count checks.
  ASSERT_TRUE(file) << "missing vector file";
  std::string line, section;
  std::vector<std::uint8_t> setKeyClear;
  while (std::getline(file, line)) {
    // A heading switches the section for the lines after it, and the chaining part is skipped by
    // clearing the section.
    if (line.rfind("ecb test data", 0) == 0) section = "ecb";
    if (line.rfind("set_key test data", 0) == 0) section = "set_key";
    if (line.rfind("chaining mode", 0) == 0) section = "";
    std::istringstream words(line);
    if (section == "ecb") {
      std::string k, p, c;
      // The length and digit checks drop headings and other prose, so that just table rows are
      // taken.
      if (words >> k >> p >> c && k.size() == 16 && p.size() == 16 && c.size() == 16 &&
          k.find_first_not_of("0123456789ABCDEF") == std::string::npos)
        ecb.push_back({FromHex(k), FromHex(p), FromHex(c)});
    } else if (section == "set_key") {
      // The clear text is given once, ahead of the lines that use it, and is kept for all of them.
      if (line.rfind("data[8]= ", 0) == 0) setKeyClear = FromHex(line.substr(9));
      if (line.rfind("c=", 0) == 0) {
        const std::string cipher = line.substr(2, 16);
        // Searching from position 3 passes over the equals sign of "c=" and finds the one in front
        // of the key.
        const std::string key = line.substr(line.find('=', 3) + 1);
        setKey.push_back({FromHex(key), setKeyClear, FromHex(cipher)});
      }
    }
  }
}

// The same object encrypts and decrypts, so this also shows that using it leaves its state
// unchanged.
void ExpectRoundTrip(const Vector& v) {
  Blowfish cipher(v.key.data(), v.key.size());
  std::vector<std::uint8_t> block = v.clear;
  cipher.EncryptBuffer(block.data(), block.size());
  EXPECT_EQ(v.cipher, block) << "key length " << v.key.size();
  cipher.DecryptBuffer(block.data(), block.size());
  EXPECT_EQ(v.clear, block);
}

TEST(Blowfish, PublishedVectors) {
  std::vector<Vector> ecb, setKey;
  ReadVectors(ecb, setKey);
  // Exact counts keep the test from passing when the reader recognises too few lines, since the
  // loops below would then check less or nothing.
  ASSERT_EQ(34u, ecb.size());
  ASSERT_EQ(24u, setKey.size());
  for (const Vector& v : ecb) ExpectRoundTrip(v);
  for (const Vector& v : setKey) ExpectRoundTrip(v);
}

TEST(Blowfish, EmptyKeyIsValidAndEqualsAllZeroKey) {
  const std::uint8_t zeros[8] = {};
  Blowfish empty(nullptr, 0);
  Blowfish zeroKey(zeros, 8);
  std::uint32_t l1 = 0x01234567, r1 = 0x89ABCDEF, l2 = l1, r2 = r1;
  empty.EncryptBlock(l1, r1);
  zeroKey.EncryptBlock(l2, r2);
  EXPECT_EQ(l2, l1);
  EXPECT_EQ(r2, r1);
  // Equal results alone would also come from a cipher that does nothing, so the left word must
  // have changed.
  EXPECT_NE(0x01234567u, l1);
}

TEST(Blowfish, BlocksAreBigEndianAndTailIsKept) {
  const std::uint8_t key[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  Blowfish cipher(key, sizeof key);
  std::uint8_t buffer[12] = {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 1, 2, 3, 4};
  cipher.EncryptBuffer(buffer, sizeof buffer);
  const std::uint8_t expected[12] = {0x61, 0xF9, 0xC3, 0x80, 0x22, 0x81, 0xB0, 0x96, 1, 2, 3, 4};
  EXPECT_EQ(0, std::memcmp(expected, buffer, sizeof buffer));
  // The same block given as two words must yield words whose highest bytes come first in the
  // buffer: 0x61F9C380 matches 61 F9 C3 80.
  std::uint32_t left = 0x11111111, right = 0x11111111;
  cipher.EncryptBlock(left, right);
  EXPECT_EQ(0x61F9C380u, left);
  EXPECT_EQ(0x2281B096u, right);
}

}  // namespace
