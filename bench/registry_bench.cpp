// Registry set and query through the SQLite store, each write durable.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/test_hooks.h"

namespace {

constexpr const char16_t* kKey = u"Software\\Quillon\\Koravel HandHeld\\HandHeld - Generic";

HKEY OpenBenchKey() {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  return key;
}

void BM_RegSetDword(benchmark::State& state) {
  platform::test::ScopedDeviceRoot root;
  HKEY key = OpenBenchKey();
  DWORD value = 0;
  for (auto _ : state) {
    ++value;
    if (RegSetValueExW(key, u"LockSecurityTime Crib", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4) !=
        ERROR_SUCCESS)
      state.SkipWithError("RegSetValueExW failed");
  }
  RegCloseKey(key);
}
BENCHMARK(BM_RegSetDword);

void BM_RegQueryString(benchmark::State& state) {
  platform::test::ScopedDeviceRoot root;
  HKEY key = OpenBenchKey();
  const std::u16string path = u"\\My Documents\\Quillon\\Koravel\\";
  RegSetValueExW(key, u"User Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                 static_cast<DWORD>((path.size() + 1) * 2));
  WCHAR buffer[MAX_PATH];
  for (auto _ : state) {
    DWORD bytes = sizeof buffer, type = 0;
    if (RegQueryValueExW(key, u"user path", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) != ERROR_SUCCESS)
      state.SkipWithError("RegQueryValueExW failed");
    benchmark::DoNotOptimize(buffer);
  }
  RegCloseKey(key);
}
BENCHMARK(BM_RegQueryString);

void BM_RegOpenQueryClose(benchmark::State& state) {
  platform::test::ScopedDeviceRoot root;
  HKEY key = OpenBenchKey();
  DWORD one = 1;
  RegSetValueExW(key, u"Show Year", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
  RegCloseKey(key);
  for (auto _ : state) {
    HKEY opened = nullptr;
    DWORD value = 0, bytes = sizeof value;
    RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &opened);
    RegQueryValueExW(opened, u"Show Year", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes);
    RegCloseKey(opened);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_RegOpenQueryClose);

}  // namespace

BENCHMARK_MAIN();
