/*
 * Checks SignatureVerifier and RsaPublicDecrypt against published signatures from test data files
 * and against padding blocks built by hand. The helpers turn the files' text into big-endian
 * bytes, MakeKey places those in a key's fixed 128-byte fields, and Verify runs Init, Update and
 * Final in that order on a new verifier. Good signatures must give 0, and bad input must give a
 * particular error code, which shows the stage that refused it.
 */
#include "crypto/SignatureVerifier.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "crypto/RsaPublicKey.h"
#include "platform/test_data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string TestData(const char* name) { return platform::test::TestDataPath(name); }

// A file that cannot be opened gives an empty string, so the tests have to notice missing data by
// their own counts and sizes.
std::string ReadFile(const char* name) {
  std::ifstream in(TestData(name));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keeps only the hex digits, so spaces, colons and line breaks may stand between bytes. An odd
// count gets a leading zero to keep the value: "10001" becomes "010001" and then 01 00 01.
Bytes FromHex(const std::string& text) {
  Bytes bytes;
  std::string digits;
  for (char c : text)
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
  if (digits.size() % 2) digits.insert(digits.begin(), '0');
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

Bytes Number(unsigned long value) {
  Bytes bytes;
  for (; value; value >>= 8) bytes.insert(bytes.begin(), static_cast<std::uint8_t>(value));
  return bytes;
}

// Both numbers are right-aligned in their 128-byte fields, with zeros in front: a 64-byte modulus
// starts at offset 64. A longer number returns false before the key is touched.
bool MakeKey(unsigned bits, const Bytes& modulus, const Bytes& exponent, RsaPublicKey& key) {
  if (modulus.size() > 128 || exponent.size() > 128) return false;
  std::memset(&key, 0, sizeof(key));
  key.bits = bits;
  std::memcpy(key.modulus + 128 - modulus.size(), modulus.data(), modulus.size());
  std::memcpy(key.exponent + 128 - exponent.size(), exponent.data(), exponent.size());
  return true;
}

int Verify(int digest, const Bytes& message, const Bytes& signature, const RsaPublicKey& key) {
  SignatureVerifier verifier;
  EXPECT_EQ(verifier.Init(digest), 0);
  verifier.Update(message.data(), message.size());
  return verifier.Final(signature.data(), static_cast<unsigned>(signature.size()), key);
}

struct SignatureVector {
  unsigned bits;
  Bytes exponent, modulus, message, signature;
};

// Blocks of "Bits = ", "E = " (decimal), "N = ", "Msg = ", "Signature = ".
std::vector<SignatureVector> ReadMd5Vectors() {
  std::istringstream in(ReadFile("rsa_pkcs1v15_md5_sigver.txt"));
  std::vector<SignatureVector> vectors;
  std::map<std::string, std::string> fields;
  std::string line;
  // Stores a finished block only when it has a signature, then empties the fields so that nothing
  // carries over into the next block.
  auto flush = [&] {
    if (fields.count("Signature"))
      vectors.push_back({static_cast<unsigned>(std::stoul(fields["Bits"])),
                         Number(std::stoul(fields["E"])), FromHex(fields["N"]),
                         FromHex(fields["Msg"]), FromHex(fields["Signature"])});
    fields.clear();
  };
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') {
      flush();
      continue;
    }
    size_t equals = line.find(" = ");
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 3);
  }
  flush();
  return vectors;
}

}  // namespace

TEST(SignatureVerifier, PublishedMd5SignaturesVerifyAndAlteredOnesFail) {
  int checked = 0;
  for (const SignatureVector& v : ReadMd5Vectors()) {
    RsaPublicKey key;
    if (!MakeKey(v.bits, v.modulus, v.exponent, key)) continue;  // beyond 1,024 bits
    SCOPED_TRACE(v.bits);
    EXPECT_EQ(Verify(SignatureVerifier::kMd5, v.message, v.signature, key), 0);
    Bytes altered = v.message;
    altered[0] ^= 1;
    EXPECT_EQ(Verify(SignatureVerifier::kMd5, altered, v.signature, key), kSignatureMismatch);
    EXPECT_EQ(Verify(SignatureVerifier::kMd2, v.message, v.signature, key), kSignatureMismatch);
    ++checked;
  }
  // Without this count the test would pass on a missing file, having checked nothing.
  EXPECT_EQ(checked, 2);  // the two 1,024-bit keys
}

TEST(SignatureVerifier, PublishedMd2SignatureOfA508BitKeyVerifies) {
  std::string text = ReadFile("cryptopp_rsa_pkcs1_1_5.txt");
  size_t publicKey = text.find("PublicKey:");
  // 12 is the length of "#modulus = n", so the hex starts right after it. The modulus ends where
  // the DER encoding of the exponent 65537 begins: tag 02, length 03, value 01 00 01.
  size_t modulusStart = text.find("#modulus = n", publicKey) + 12;
  size_t modulusEnd = text.find("02 03 01 00 01", modulusStart);
  Bytes modulus = FromHex(text.substr(modulusStart, modulusEnd - modulusStart));
  size_t signatureStart = text.find("Signature:", modulusEnd) + 10;
  size_t signatureEnd = text.find("Test:", signatureStart);
  Bytes signature = FromHex(text.substr(signatureStart, signatureEnd - signatureStart));
  ASSERT_EQ(modulus.size(), 64u);
  ASSERT_EQ(signature.size(), 64u);
  RsaPublicKey key;
  ASSERT_TRUE(MakeKey(508, modulus, Number(65537), key));
  const std::string message = "Everyone gets Friday off.";
  Bytes bytes(message.begin(), message.end());
  EXPECT_EQ(Verify(SignatureVerifier::kMd2, bytes, signature, key), 0);
  EXPECT_EQ(Verify(SignatureVerifier::kMd5, bytes, signature, key), kSignatureMismatch);

  // A signature value not below the modulus fails in the RSA step.
  EXPECT_EQ(Verify(SignatureVerifier::kMd2, bytes, modulus, key), kSignaturePublicKeyError);
  // One byte more than the 128-byte limit is a length error, while 65 bytes pass that limit and
  // are refused for exceeding the 64-byte modulus, although their value is zero.
  Bytes tooLong(129, 0);
  EXPECT_EQ(Verify(SignatureVerifier::kMd2, bytes, tooLong, key), kSignatureLengthError);
  Bytes longerThanModulus(65, 0);
  EXPECT_EQ(Verify(SignatureVerifier::kMd2, bytes, longerThanModulus, key), kSignaturePublicKeyError);
}

TEST(SignatureVerifier, UnknownDigestIsRefused) {
  SignatureVerifier verifier;
  EXPECT_EQ(verifier.Init(4), kSignatureDigestAlgorithmError);
  EXPECT_EQ(verifier.Init(0), kSignatureDigestAlgorithmError);
}

TEST(RsaPublicDecrypt, ChecksTheTypeOnePadding) {
  // With exponent 1 the operation returns its input, so each block is
  // checked exactly as written.
  RsaPublicKey key;
  // 2^512 - 1 is larger than each block below, since none starts with a byte above 1, so the
  // reduction changes nothing.
  ASSERT_TRUE(MakeKey(512, Bytes(64, 0xFF), Number(1), key));
  auto block = [](std::uint8_t first, std::uint8_t type, int pads, std::uint8_t separator) {
    Bytes b = {first, type};
    b.insert(b.end(), pads, 0xFF);
    b.push_back(separator);
    while (b.size() < 64) b.push_back(0x5A);
    return b;
  };
  struct Case {
    const char* what;
    Bytes input;
    int error;
    unsigned dataLength;
  };
  // Eight pad bytes are the least allowed. Zero, type, eight pads and separator take 11 bytes and
  // leave 53 of data; 50 pads take 53 and leave 11.
  const Case cases[] = {
      {"eight pad bytes", block(0, 1, 8, 0), 0, 64 - 11},
      {"long padding", block(0, 1, 50, 0), 0, 64 - 53},
      {"seven pad bytes", block(0, 1, 7, 0), kSignatureDataError, 0},
      {"block type 2", block(0, 2, 8, 0), kSignatureDataError, 0},
      {"first byte not zero", block(1, 1, 8, 0), kSignatureDataError, 0},
      {"no zero after the padding", block(0, 1, 8, 0x17), kSignatureDataError, 0},
      {"only padding", Bytes{0, 1}, kSignatureDataError, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes input = c.input;
    // Only the last case is short; filled with 0xFF it never reaches a zero separator.
    if (input.size() < 64) input.resize(64, 0xFF);
    std::uint8_t output[128];
    unsigned length = 0;
    EXPECT_EQ(RsaPublicDecrypt(output, &length, input.data(), 64, key), c.error);
    if (c.error == 0) {
      EXPECT_EQ(length, c.dataLength);
      EXPECT_EQ(output[0], 0x5A);
    }
  }
}
