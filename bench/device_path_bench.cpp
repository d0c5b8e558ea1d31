// Device path look-up in a folder of 0 to 30,000 entries: the names looked
// up are not there, so a case-insensitive match has to be ruled out.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/device_files.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {

constexpr const char* kFolder = "\\My Documents\\Import";

// A folder of `entries` empty files named like a download's.
void FillFolder(int entries) {
  platform::MakeDeviceFolder("\\My Documents", 0755);
  platform::MakeDeviceFolder(kFolder, 0755);
  std::string folder;
  platform::DevicePathToHostPath(std::string(kFolder), folder);
  for (int i = 0; i < entries; ++i) {
    const std::string path = folder + "/Statement " + std::to_string(i) + ".ofx";
    ::close(::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
  }
}

void BM_ExistsOfMissingName(benchmark::State& state) {
  platform::test::ScopedDeviceRoot root;
  FillFolder(static_cast<int>(state.range(0)));
  const std::string missing = std::string(kFolder) + "\\Not There.ofx";
  for (auto _ : state) {
    if (platform::DevicePathExists(missing)) state.SkipWithError("the missing name was found");
  }
}
BENCHMARK(BM_ExistsOfMissingName)->Arg(0)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);

// Each round creates a new name and deletes it again.
void BM_CreateAndDeleteNewFile(benchmark::State& state) {
  platform::test::ScopedDeviceRoot root;
  FillFolder(static_cast<int>(state.range(0)));
  const std::u16string path = platform::Utf8ToUtf16(std::string(kFolder) + "\\New.ofx");
  for (auto _ : state) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      state.SkipWithError("CreateFileW failed");
      break;
    }
    CloseHandle(file);
    DeleteFileW(path.c_str());
  }
}
BENCHMARK(BM_CreateAndDeleteNewFile)->Arg(0)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
