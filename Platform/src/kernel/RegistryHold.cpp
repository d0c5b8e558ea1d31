/*
 * Remembers for each database file, across the whole process, that a wait for its lock ran out, so
 * that later calls don't sit through the full wait again. WaitRanOut sets the flags, WaitLimit
 * turns them into a wait, and Had clears them once access is gained.
 */
#include "RegistryHold.h"

#include <algorithm>
#include <map>

namespace platform::detail {

// Kept for the life of the process: a failed open drops its connection,
// not what it met.
std::shared_ptr<RegistryHold> RegistryHold::Of(const std::string& file) {
  static std::mutex mutex;
  static auto* holds = new std::map<std::string, std::shared_ptr<RegistryHold>>();
  std::lock_guard lock(mutex);
  std::shared_ptr<RegistryHold>& hold = (*holds)[file];
  if (!hold) hold = std::make_shared<RegistryHold>();
  return hold;
}

std::chrono::milliseconds RegistryHold::WaitLimit(Access access, std::chrono::milliseconds fullWait) const {
  std::lock_guard lock(mutex_);
  const bool held = access == Access::kRead ? readHeld_ : writeHeld_;
  // A full wait of 5000 ms drops to 100 ms, while one of 50 ms stays at 50.
  return held ? std::min(kTryTime, fullWait) : fullWait;
}

void RegistryHold::WaitRanOut(Access access) {
  std::lock_guard lock(mutex_);
  writeHeld_ = true;
  if (access == Access::kRead) readHeld_ = true;
}

void RegistryHold::Had(Access access) {
  std::lock_guard lock(mutex_);
  readHeld_ = false;
  if (access == Access::kWrite) writeHeld_ = false;
}

}  // namespace platform::detail
