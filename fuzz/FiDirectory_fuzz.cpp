// An FI-directory answer: the check of the signature that ends it, then
// the list and entry walks as if it had passed (a forged signature never
// does). In one chunk and in windows of a few bytes each gives the same
// result and callbacks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "WindowedStream.h"
#include "finlet/CFidbClient.h"

// Reaches the signature check and the two walks one by one, so a walk can run whatever the check
// returned.
class CFidbClientTestAccess {
 public:
  static bool Verify(CFidbClient& client, Stream& stream) { return client.VerifyServerDigitalSignature(stream); }
  static bool UpdateFiList(CFidbClient& client, Stream& stream, CFidbClient::MUpdateFiListEventHandler& handler) {
    return client.ProcessUpdateFiListResponse(stream, handler);
  }
  static bool UpdateFiItem(CFidbClient& client, Stream& stream, CFidbClient::MUpdateFiItemEventHandler& handler) {
    return client.ProcessUpdateFiItemResponse(stream, handler);
  }
};

namespace {

// A std::string must not be built from null. The marker also keeps null apart from an empty
// string, so a run that gives one in place of the other compares unequal.
std::string Text(const char* value) { return value != nullptr ? value : "(null)"; }

// Serves both walks and writes to one list, so the order of the callbacks is compared as well as
// their values.
class Recorder : public CFidbClient::MUpdateFiListEventHandler, public CFidbClient::MUpdateFiItemEventHandler {
 public:
  std::vector<std::string> calls;
  // Returns true and leaves no record, so a different number of progress calls between window
  // sizes is not a difference.
  bool OnProgress(unsigned short) override { return true; }
  int OnAddFi(unsigned long uid, const char* name) override { return Record("add", uid, Text(name)); }
  int OnModifyFi(unsigned long uid, const char* name) override { return Record("modify", uid, Text(name)); }
  int OnDeleteFi(unsigned long uid) override { return Record("delete", uid, ""); }
  int OnChangeNumber(unsigned long number) override { return Record("change", number, ""); }
  int OnFiItem(unsigned long uid, unsigned long version, const char* url, const char* org, const char* fid,
               const char* appId, const char* appVersion) override {
    // Uid 7, version 2, url "u", null org, fid "f", appId "a" and appVersion "1" are kept as "item
    // 7 2|u|(null)|f|a|1".
    return Record("item", uid,
                  std::to_string(version) + "|" + Text(url) + "|" + Text(org) + "|" + Text(fid) + "|" + Text(appId) +
                      "|" + Text(appVersion));
  }

 private:
  int Record(const char* what, unsigned long number, const std::string& text) {
    calls.push_back(std::string(what) + " " + std::to_string(number) + " " + text);
    return 0;
  }
};

struct Walked {
  bool list = false;
  bool item = false;
  int error = 0;
  std::vector<std::string> calls;
  bool operator==(const Walked&) const = default;
};

// Each walk reads the same bytes from a stream of its own, but both share one client, so the error
// kept is the one standing after the item walk.
Walked Run(const char* bytes, unsigned length, unsigned window) {
  Walked walked;
  CFidbClient client;
  Recorder recorder;
  WindowedStream list(bytes, length, window);
  walked.list = CFidbClientTestAccess::UpdateFiList(client, list, recorder);
  WindowedStream item(bytes, length, window);
  walked.item = CFidbClientTestAccess::UpdateFiItem(client, item, recorder);
  walked.error = client.Error();
  walked.calls = recorder.calls;
  return walked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* bytes = reinterpret_cast<const char*>(data);
  const auto length = static_cast<unsigned>(size);
  // The check reads byte by byte, so pieces make no difference to it.
  CFidbClient client;
  ReadOnlyMemoryStream answer(bytes, length);
  // The result is dropped: the check only has to return on every input.
  CFidbClientTestAccess::Verify(client, answer);
  // A window of length + 1 is never zero and takes the whole input at once. The other is 1 to 7
  // bytes: size 20 gives 20 % 7 = 6, so 7.
  FUZZ_REQUIRE(Run(bytes, length, length + 1) == Run(bytes, length, 1 + static_cast<unsigned>(size % 7)));
  return 0;
}
