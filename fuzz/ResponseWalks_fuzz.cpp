// The other OFX answers: profile, account information and password change,
// and the password rules of a stored profile. In one chunk and in windows
// of a few bytes each walk gives the same result and callbacks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "WindowedStream.h"
#include "finlet/CFinlet.h"
#include "ofx/OfxTestHandlers.h"

namespace {

using finlet::test::RecordingHandler;

struct Walked {
  bool ok = false;
  int error = 0;
  std::vector<std::string> calls;
  std::string profile;
  bool operator==(const Walked&) const = default;
};

enum Walk { kProfile, kAccountInfo, kPasswordChange, kPasswordCriteria, kWalkCount };

Walked Run(Walk walk, Stream& stream) {
  CFinlet client;
  RecordingHandler handler;
  Walked walked;
  switch (walk) {
    case kProfile: walked.ok = CFinletTestAccess::ProcessGetProfileResponse(client, stream, handler); break;
    case kAccountInfo: walked.ok = CFinletTestAccess::ProcessGetAccountInfoResponse(client, stream, handler); break;
    case kPasswordChange: walked.ok = CFinletTestAccess::ProcessChangePasswordResponse(client, stream, handler); break;
    default: walked.ok = client.GetPasswordCriteria(stream, handler); break;
  }
  walked.error = client.Error();
  walked.calls = handler.calls;
  walked.profile = handler.profile;
  return walked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* bytes = reinterpret_cast<const char*>(data);
  const auto length = static_cast<unsigned>(size);
  const unsigned window = 1 + static_cast<unsigned>(size % 7);
  for (int walk = 0; walk < kWalkCount; ++walk) {
    ReadOnlyMemoryStream whole(bytes, length);
    WindowedStream pieces(bytes, length, window);
    FUZZ_REQUIRE(Run(static_cast<Walk>(walk), whole) == Run(static_cast<Walk>(walk), pieces));
  }
  return 0;
}
