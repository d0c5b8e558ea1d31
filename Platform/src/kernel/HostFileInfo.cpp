/*
 * Turns stat times and modes into the file API's times and attributes.
 */
#include "HostFileInfo.h"

#include "platform/kernel.h"

namespace platform::detail {

FILETIME FileTimeFromTimespec(const timespec& time) {
  constexpr ULONGLONG kSecondsFrom1601To1970 = 11644473600ULL;
  // 250 ns after the start of 1970 gives 11644473600 * 10000000 + 2 ticks; the odd 50 ns are
  // dropped.
  ULONGLONG ticks = (static_cast<ULONGLONG>(time.tv_sec) + kSecondsFrom1601To1970) * 10000000ULL +
                    static_cast<ULONGLONG>(time.tv_nsec) / 100;
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

DWORD AttributesFromStat(const struct stat& info) {
  // Returns early, so a write-protected folder is not marked read-only.
  if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

}  // namespace platform::detail
