// Registry set and query through the SQLite store, each write durable.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/test_hooks.h"

namespace {

// WriteTypicalRegistry spells this same path in two pieces, its root plus "\\HandHeld - Generic",
// so both spellings must change together or BM_RegOpenTypicalRegistry finds no key to open.
constexpr const char16_t* kKey = u"Software\\Quillon\\Koravel HandHeld\\HandHeld - Generic";

// Creates the key when the current device root does not have it yet; the caller closes the handle.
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
    // The number differs on each pass (1, 2, 3), so no write repeats the value already stored.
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
  // The size is in bytes and takes in the terminating null: 30 characters give (30 + 1) * 2 = 62.
  RegSetValueExW(key, u"User Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                 static_cast<DWORD>((path.size() + 1) * 2));
  WCHAR buffer[MAX_PATH];
  for (auto _ : state) {
    // The query overwrites bytes with the length it found, so the full capacity is put back on
    // each pass; otherwise the second call would offer only 62 bytes.
    DWORD bytes = sizeof buffer, type = 0;
    // Asked for in lower case though stored as "User Path", so the look-up has to match names
    // without regard to case.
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
  // Closed before the timing starts, so each pass opens a key that exists but that this benchmark
  // holds no handle to.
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

// A registry as a start after the first finds it: the profile with its
// values, five accounts' keys with theirs, the column widths and the
// reminder's values.
void WriteTypicalRegistry() {
  const std::u16string root = u"Software\\Quillon\\Koravel HandHeld";
  const DWORD one = 1;
  const BYTE record[132] = {};
  // A count of 0 writes no values of that kind. The nine calls below make 82 numbers and 27
  // records of 132 bytes.
  const auto fill = [&](const std::u16string& path, int dwords, int records) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    for (int i = 0; i < dwords; ++i) {
      const std::u16string name = u"Setting " + platform::Utf8ToUtf16(std::to_string(i));
      RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    }
    for (int i = 0; i < records; ++i) {
      const std::u16string name = u"Record " + platform::Utf8ToUtf16(std::to_string(i));
      RegSetValueExW(key, name.c_str(), 0, REG_BINARY, record, sizeof record);
    }
    RegCloseKey(key);
  };
  fill(root, 0, 15);
  fill(root + u"\\HandHeld - Generic", 8, 6);
  fill(root + u"\\HandHeld - Generic\\Preferences", 10, 1);
  for (const char16_t* account : {u"Checking", u"Savings", u"Visa", u"Master Card", u"American Express"})
    fill(root + u"\\HandHeld - Generic\\KV_ " + account, 12, 1);
  fill(root + u"\\Today_PlugIn", 4, 0);
}

// Opening that registry again (its check included) and one query: what
// the settings cost a start that is not the first.
void BM_RegOpenTypicalRegistry(benchmark::State& state) {
  platform::test::ScopedDeviceRoot first;
  WriteTypicalRegistry();
  // Each root is filled before the next is made, because the writes go to the root in force at
  // that moment.
  platform::test::ScopedDeviceRoot second;
  WriteTypicalRegistry();
  const std::string roots[] = {first.path(), second.path()};
  // The second root is in force here, so starting at 0 and alternating makes every pass switch to
  // the other root.
  int turn = 0;
  for (auto _ : state) {
    platform::test::SetDeviceRoot(roots[turn]);
    turn = 1 - turn;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &opened) != ERROR_SUCCESS)
      state.SkipWithError("RegOpenKeyExW failed");
    RegCloseKey(opened);
  }
}
BENCHMARK(BM_RegOpenTypicalRegistry);

}  // namespace

BENCHMARK_MAIN();
