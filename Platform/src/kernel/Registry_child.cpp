// Second process for the registry tests. Works on the device root named by
// $KORAVEL_DEVICE_ROOT:
//   set <key> <name> <number>       writes a REG_DWORD
//   expect <key> <name> <number>    exits 0 when the value is that number
//   burst <key> <prefix> <count>    writes <prefix>0 .. <prefix>count-1
//   cut <key> <prefix> <count>      writes them in a batch and dies before its end
//   background <key> <prefix> <count>  writes them in a batch ended in the
//                                   background and returns from main at once
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/kernel.h"
#include "platform/registry.h"

namespace {

std::u16string Wide(const char* text) { return platform::Utf8ToUtf16(text); }

int Fail(const char* what, LONG error) {
  std::fprintf(stderr, "registry child: %s failed with %ld\n", what, static_cast<long>(error));
  return 1;
}

int SetValue(HKEY key, const std::u16string& name, DWORD value) {
  LONG result = RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  return result == ERROR_SUCCESS ? 0 : Fail("RegSetValueExW", result);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s set|expect|burst|cut|background <key> <name> <number>\n", argv[0]);
    return 2;
  }
  const std::string command = argv[1];
  const std::u16string path = Wide(argv[2]);
  const std::u16string name = Wide(argv[3]);
  const DWORD number = static_cast<DWORD>(std::strtoul(argv[4], nullptr, 10));

  HKEY key = nullptr;
  LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return Fail("RegCreateKeyExW", result);

  int status = 0;
  if (command == "set") {
    status = SetValue(key, name, number);
  } else if (command == "burst") {
    for (DWORD i = 0; i < number && status == 0; ++i) status = SetValue(key, name + Wide(std::to_string(i).c_str()), i);
  } else if (command == "cut") {
    platform::BeginRegistryBatch();
    for (DWORD i = 0; i < number && status == 0; ++i) status = SetValue(key, name + Wide(std::to_string(i).c_str()), i);
    _exit(status);
  } else if (command == "background") {
    platform::BeginRegistryBatch();
    for (DWORD i = 0; i < number && status == 0; ++i) status = SetValue(key, name + Wide(std::to_string(i).c_str()), i);
    if (status == 0) {
      result = platform::EndRegistryBatchInBackground();
      if (result != ERROR_SUCCESS) status = Fail("EndRegistryBatchInBackground", result);
    }
  } else if (command == "expect") {
    DWORD value = 0, bytes = sizeof value;
    result = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes);
    status = result != ERROR_SUCCESS ? Fail("RegQueryValueExW", result) : value == number ? 0 : 3;
  } else {
    status = 2;
  }
  RegCloseKey(key);
  return status;
}
