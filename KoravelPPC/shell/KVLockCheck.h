// The lock deadline and the lock check run when the program is started a
// second time while it runs.
#pragma once

#include <cstdint>

#include "finlet/PalmDateTime.h"
#include "platform/win32.h"

// Seconds of delay for a "LockTime" index; 0 for an unknown index.
std::uint32_t LockDelaySeconds(std::uint32_t index);
// Now plus the delay of the index.
PalmDateTime ComputeLockDeadline(std::uint32_t index);

class KVLockCheck {
 public:
  // The unlock prompt: 0 once the password was verified, -1 when it could
  // not be shown.
  using UnlockPrompt = int (*)(HINSTANCE instance, HWND owner);

  static void SetUnlockPrompt(UnlockPrompt prompt);
  static bool IsLocking();

  // True when the running program must ask for its password.
  static bool MustLock(bool passwordSet, PalmDateTime deadline, PalmDateTime now,
                       std::int32_t currentViewId);

  // The lock check: 0 without a current view, else 1.
  static int OnRunningInstanceFound(HINSTANCE instance);
};
