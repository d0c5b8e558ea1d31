// rapihost LIBRARY EXPORT [INPUT]: calls EXPORT of the device library
// LIBRARY ("\Windows\Name.dll") in block mode with the bytes of INPUT and
// prints the output block's bytes in decimal on one line. Exit code 0 when
// the export succeeded, 1 on bad arguments, 2 when the library or the
// export is missing, 3 when the export returned a failure.
#include <cstdio>
#include <string>

#include "RapiHost.h"
#include "platform/kernel.h"

namespace {

void PrintBytes(const std::vector<BYTE>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) std::printf(i == 0 ? "%u" : " %u", bytes[i]);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: rapihost LIBRARY EXPORT [INPUT]\n");
    return 1;
  }
  const std::string inputText = argc == 4 ? argv[3] : "";
  const std::vector<BYTE> input(inputText.begin(), inputText.end());
  const RapiInvokeResult result =
      RapiHost::Invoke(platform::Utf8ToUtf16(argv[1]), argv[2], input);
  switch (result.status) {
    case RapiInvokeResult::Status::LibraryNotLoaded:
      std::fprintf(stderr, "rapihost: cannot load %s (error %u)\n", argv[1], result.error);
      return 2;
    case RapiInvokeResult::Status::ExportNotFound:
      std::fprintf(stderr, "rapihost: %s has no export %s\n", argv[1], argv[2]);
      return 2;
    case RapiInvokeResult::Status::Called:
      break;
  }
  PrintBytes(result.output);
  if (result.result != 0) {
    std::fprintf(stderr, "rapihost: %s returned 0x%08X\n", argv[2],
                 static_cast<unsigned>(result.result));
    return 3;
  }
  return 0;
}
