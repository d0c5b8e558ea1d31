// Hooks for tests of the kernel services: a fixed "now", tick count, time
// zone and device root. Not for application code.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

namespace platform::test {

// Fixes the UTC time that GetSystemTime / GetLocalTime report; nullopt
// returns to the real clock. The fixed clock does not advance.
void SetFixedSystemTime(std::optional<SYSTEMTIME> utc);
// Fixes the value GetTickCount reports; nullopt returns to the real count.
void SetFixedTickCount(std::optional<DWORD> ticks);
// Sets the local time zone as a TZ string ("UTC", "America/New_York",
// "CET-1CEST,M3.5.0,M10.5.0/3"); empty restores the environment's.
void SetTimeZone(const std::string& tz);
// Points the layer at another device root (created when missing) and
// forgets every cached handle of the previous one. Also sets
// $KORAVEL_DEVICE_ROOT, so that programs started afterwards share the root.
// An empty folder returns to the root the environment names.
void SetDeviceRoot(const std::string& hostFolder);

// Makes the next `count` registry commits fail as on a full volume
// (ERROR_DISK_FULL), none of their writes kept; 0 turns it off.
void FailRegistryCommits(int count);
// How long the registry's connections made from now on wait for another
// program that holds the database, in place of 30 seconds; negative
// restores that.
void SetRegistryWait(int milliseconds);
// Lets WriteFile write `bytes` more bytes, after which every write fails as
// on a full volume (ENOSPC, ERROR_DISK_FULL); a negative count lifts the
// limit.
void FillStorageAfter(long long bytes);

// Makes fontconfig read a configuration of its own that holds DejaVu Sans,
// DejaVu Serif and DejaVu Sans Mono (upright and bold) alone, so that font
// lists and pictures are the same on every machine: for this process (call
// it before the first text is drawn) and the programs it starts. The folder
// goes at exit.
void PinFontSet();

// A fresh device root in a temporary folder for the life of the object; the
// previous root and $KORAVEL_DEVICE_ROOT are restored and the folder removed
// afterwards. Create it before starting threads (it changes the environment).
class ScopedDeviceRoot {
 public:
  ScopedDeviceRoot();
  ~ScopedDeviceRoot();
  ScopedDeviceRoot(const ScopedDeviceRoot&) = delete;
  ScopedDeviceRoot& operator=(const ScopedDeviceRoot&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
  std::optional<std::string> previousEnvironment_;
};

}  // namespace platform::test
