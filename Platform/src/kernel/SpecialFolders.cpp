// The fixed folders of the device: temp path and names, special folders.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "DevicePath.h"
#include "DeviceRoot.h"
#include "HostError.h"
#include "platform/kernel.h"

namespace {

constexpr char16_t kTempPath[] = u"\\Temp\\";

bool IsFolderPath(const std::u16string& devicePath) {
  DWORD attributes = GetFileAttributesW(devicePath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates every missing folder of a device path.
bool CreateFolders(const std::u16string& devicePath) {
  // Each separator ends a prefix, and so does the end of the string, so parents come before
  // children: \Windows\StartUp tries \Windows, then \Windows\StartUp. Starting at 1 skips the
  // leading backslash.
  for (size_t i = 1; i <= devicePath.size(); ++i) {
    if (i < devicePath.size() && devicePath[i] != u'\\') continue;
    std::u16string prefix = devicePath.substr(0, i);
    // The second folder check accepts a folder that appeared between the first check and the
    // failed create.
    if (!IsFolderPath(prefix) && !CreateDirectoryW(prefix.c_str(), nullptr) && !IsFolderPath(prefix)) return false;
  }
  return true;
}

const char16_t* SpecialFolderPath(int folder) {
  switch (folder) {
    case CSIDL_PERSONAL: return u"\\My Documents";
    case CSIDL_PROGRAMS: return u"\\Windows\\Start Menu\\Programs";
    case CSIDL_PROGRAM_FILES: return u"\\Program Files";
    case CSIDL_WINDOWS: return u"\\Windows";
    case CSIDL_STARTUP: return u"\\Windows\\StartUp";
    case CSIDL_FONTS: return u"\\Windows\\Fonts";
    case CSIDL_APPDATA: return u"\\Application Data";
    default: return nullptr;
  }
}

std::u16string HexDigits(UINT value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", value);
  return platform::Utf8ToUtf16(buffer);
}

// Folds the clock into 16 bits as a starting point only. The result may be 0, which the search in
// GetTempFileNameW skips.
UINT StartingUnique() {
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<UINT>((now ^ (now >> 16)) & 0xFFFF);
}

}  // namespace

DWORD GetTempPathW(DWORD bufferChars, LPWSTR buffer) {
  platform::detail::EnsureSpecialFolder(platform::detail::kTempFolder);
  constexpr DWORD length = static_cast<DWORD>(sizeof kTempPath / sizeof kTempPath[0] - 1);
  // The path has 6 characters, so a buffer of 6 is refused and 7, the size with the terminator, is
  // returned. A buffer of 7 is filled and gives 6.
  if (!buffer || bufferChars <= length) return length + 1;
  std::copy_n(kTempPath, length + 1, buffer);
  return length;
}

UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR tempFileName) {
  if (!folder || !tempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string base(folder);
  // An empty folder name stands for the root.
  if (!IsFolderPath(base.empty() ? u"\\" : base)) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  if (base.empty() || (base.back() != u'\\' && base.back() != u'/')) base.push_back(u'\\');
  base += std::u16string(prefix ? prefix : u"").substr(0, 3);

  auto nameFor = [&](UINT value) { return base + HexDigits(value) + u".tmp"; };
  auto store = [&](const std::u16string& name) {
    // The terminator needs a place too, so a name may have at most MAX_PATH - 1 characters.
    if (name.size() >= MAX_PATH) return false;
    std::copy_n(name.c_str(), name.size() + 1, tempFileName);
    return true;
  };
  // A number given by the caller only builds a name: no file is created and an existing one goes
  // unnoticed. Just the low 16 bits count, so 0x12345 gives 2345.tmp after the prefix.
  if (unique != 0) {
    if (!store(nameFor(unique & 0xFFFF))) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return 0;
    }
    return unique & 0xFFFF;
  }
  UINT value = StartingUnique();
  // Visits each 16-bit value at most once, wrapping from 0xFFFF to 0. Zero is passed over because
  // returning it means failure.
  for (int attempt = 0; attempt < 0x10000; ++attempt, value = (value + 1) & 0xFFFF) {
    if (value == 0) continue;
    std::u16string name = nameFor(value);
    // Checked before the file is created, so no file is left whose name cannot be handed back, and
    // the later store cannot fail.
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return 0;
    }
    // CREATE_NEW tests and creates in one step, so two callers cannot get the same name. The empty
    // file stays behind to reserve it.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      store(name);
      SetLastError(ERROR_SUCCESS);
      return value;
    }
    // Only a name already taken is worth another try; for other errors the code set by CreateFileW
    // is left for the caller.
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

BOOL SHGetSpecialFolderPath(HWND, LPWSTR path, int folder, BOOL create) {
  const char16_t* devicePath = SpecialFolderPath(folder);
  if (!path || !devicePath) return platform::detail::Fail(ERROR_INVALID_PARAMETER);
  std::u16string text(devicePath);
  // Missing folders are made only when create is set. No buffer size is passed, so path must have
  // room for the text and its terminator.
  if (!IsFolderPath(text) && !(create && CreateFolders(text))) return platform::detail::Fail(ERROR_PATH_NOT_FOUND);
  std::copy_n(text.c_str(), text.size() + 1, path);
  return TRUE;
}
