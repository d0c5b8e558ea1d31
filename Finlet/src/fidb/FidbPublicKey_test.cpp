// The library trusts exactly the key file its build names.
#include "fidb/FidbPublicKey.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Returns what follows the name and one space. The space keeps a name from matching a longer one
// that begins with it; a missing file or name gives an empty string.
std::string HexLine(const std::string& name) {
  std::ifstream in(FINLET_FIDB_PUBLIC_KEY_FILE);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(name + " ", 0) == 0) return line.substr(name.size() + 1);
  return {};
}

// Leading zero bytes are dropped because the key's numbers are right-aligned in fixed arrays: 00
// 00 01 00 01 becomes "010001".
std::string Hex(const std::uint8_t* bytes, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  bool leading = true;
  for (size_t i = 0; i < n; ++i) {
    if (leading && bytes[i] == 0) continue;
    leading = false;
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

}  // namespace

TEST(FidbPublicKey, IsTheKeyFileOfTheBuild) {
  const RsaPublicKey& key = FidbPublicKey();
  EXPECT_EQ(std::to_string(key.bits), HexLine("bits"));
  EXPECT_EQ(Hex(key.modulus, sizeof(key.modulus)), HexLine("modulus"));
  EXPECT_EQ(Hex(key.exponent, sizeof(key.exponent)), HexLine("exponent"));
}
