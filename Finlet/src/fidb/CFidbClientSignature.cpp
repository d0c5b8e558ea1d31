// The check of the signature that ends every FI-directory answer.
#include <memory>
#include <new>

#include "crypto/SecureZero.h"
#include "crypto/SignatureVerifier.h"
#include "fidb/FidbPublicKey.h"
#include "finlet/CFidbClient.h"
#include "finlet/CFinlet.h"
#include "finlet/Stream.h"

namespace {

// Two digits make one byte, so 128 characters hold a signature of 64 bytes.
constexpr unsigned kSignatureChars = 128;
constexpr unsigned kSignatureBytes = kSignatureChars / 2;

// Upper-case hexadecimal only: any other character makes a wrong byte.
unsigned char DigitValue(char c) {
  // 'A' is 65, so 65 - 55 gives 10, and 'F' gives 15.
  return static_cast<unsigned char>(c >= '0' && c <= '9' ? c - '0' : c - 55);
}

}  // namespace

bool CFidbClient::VerifyServerDigitalSignature(Stream& stream) {
  std::unique_ptr<SignatureVerifier> verifier(new (std::nothrow) SignatureVerifier());
  if (!verifier || verifier->Init(SignatureVerifier::kMd5) != kSignatureOk) {
    SetError(kFinletNoMemory, nullptr);
    return false;
  }
  const unsigned start = stream.Tell();
  const unsigned total = stream.Size();
  // The first comparison keeps the unsigned subtraction in the second from wrapping round.
  if (total < start || total - start < kSignatureChars) {
    SetError(kSignatureLengthError, nullptr);  // no room for a signature
    return false;
  }
  // Everything between the current position and the signature is signed: with start 200 and total
  // 1000, that is 1000 - 200 - 128 = 672 bytes.
  unsigned signedBytes = total - start - kSignatureChars;
  char c;
  for (unsigned i = 0; i < signedBytes && stream.ReadByte(c); ++i) {
    const std::uint8_t byte = static_cast<std::uint8_t>(c);
    verifier->Update(&byte, 1);
  }
  std::uint8_t signature[kSignatureBytes] = {};
  for (unsigned i = 0; i < kSignatureBytes; ++i) {
    char high = 0, low = 0;
    // A short read leaves the remaining bytes zero, and Final judges the signature as it stands.
    if (!stream.ReadByte(high) || !stream.ReadByte(low)) break;
    signature[i] = static_cast<std::uint8_t>(DigitValue(high) << 4 | DigitValue(low));
  }
  // Reading has moved the stream to its end; going back lets the caller parse the same bytes that
  // were checked. This happens whatever Final returns.
  stream.Seek(start);
  int result = verifier->Final(signature, kSignatureBytes, FidbPublicKey());
  SecureZero(signature, sizeof(signature));
  if (result != kSignatureOk) {
    SetError(result, nullptr);
    return false;
  }
  return true;
}
