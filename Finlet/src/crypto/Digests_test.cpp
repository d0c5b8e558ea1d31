/*
 * Checks MD5 and MD2 against known digests, most of them read from test data files. Each suite
 * message goes through the same digest object with several piece sizes, so reuse after Reset and
 * buffering between calls are tested along with the hash. Results are compared as lowercase hex
 * text, so the files must use lowercase too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "crypto/Md2.h"
#include "crypto/Md5.h"
#include "platform/test_data.h"

namespace {

std::string TestData(const char* name) { return platform::test::TestDataPath(name); }

struct DigestVector {
  std::string hex;
  std::string message;
};

// Lines of <hex digest> TAB "<message>".
std::vector<DigestVector> ReadSuite(const char* name) {
  std::ifstream in(TestData(name));
  std::vector<DigestVector> vectors;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    size_t open = line.find('"', tab);
    // Taking the last quote on the line lets a message contain quotes itself; an empty message
    // gives a length of 0.
    size_t close = line.rfind('"');
    vectors.push_back({line.substr(0, tab), line.substr(open + 1, close - open - 1)});
  }
  return vectors;
}

std::string Hex(const std::uint8_t* bytes, size_t n) {
  std::string text;
  char pair[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(pair, sizeof(pair), "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

// The piece size must not be 0, or the loop would not advance; hence the size() + 1 for whole
// messages, which may be empty. An empty message makes no Update call.
std::string DigestOf(MessageDigest& digest, const std::string& message, size_t piece) {
  digest.Reset();
  for (size_t i = 0; i < message.size(); i += piece)
    digest.Update(reinterpret_cast<const std::uint8_t*>(message.data()) + i,
                  std::min(piece, message.size() - i));
  std::uint8_t out[MessageDigest::kDigestSize];
  digest.Final(out);
  return Hex(out, sizeof(out));
}

void CheckSuite(MessageDigest& digest, const char* file) {
  auto vectors = ReadSuite(file);
  // An unreadable file yields no vectors, so this count keeps the test from passing with nothing
  // checked.
  ASSERT_EQ(vectors.size(), 7u);
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.message);
    // Whole, byte by byte, and in pieces that straddle the block size.
    EXPECT_EQ(DigestOf(digest, v.message, v.message.size() + 1), v.hex);
    EXPECT_EQ(DigestOf(digest, v.message, 1), v.hex);
    EXPECT_EQ(DigestOf(digest, v.message, 13), v.hex);
  }
}

}  // namespace

TEST(Md5, ReproducesTheRfcTestSuite) {
  Md5 md5;
  CheckSuite(md5, "rfc1321_md5_test_suite.txt");
}

TEST(Md2, ReproducesTheRfcTestSuite) {
  Md2 md2;
  CheckSuite(md2, "rfc1319_md2_test_suite.txt");
}

TEST(Md5, LongMessagesCrossManyBlocks) {
  // 1,000,000 times "a" (a published MD5 value).
  Md5 md5;
  // 4097 is 64 * 64 + 1, so each piece shifts the fill of the 64-byte block by one byte.
  EXPECT_EQ(DigestOf(md5, std::string(1000000, 'a'), 4097), "7707d6ae4e027c70eea2a935c2296f21");
}
