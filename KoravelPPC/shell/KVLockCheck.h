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

  // The unlock dialog registers itself; a test may set another prompt.
  static void SetUnlockPrompt(UnlockPrompt prompt);
  static bool IsLocking();
  // Shows the unlock prompt over `owner` while the program counts as
  // locking; true once the password was verified, false when it could not
  // be shown (the caller must not go on unlocked).
  static bool RunUnlockPrompt(HINSTANCE instance, HWND owner);
  // Locks the running program: the prompt over `owner`, then a new
  // deadline. When the prompt cannot be shown the program ends through its
  // saving exit instead of staying open unlocked. True once unlocked.
  static bool Lock(HINSTANCE instance, HWND owner);
  // Stores now plus the delay of the stored "LockTime" choice.
  static void RenewDeadline();

  // True when the running program must ask for its password. A deadline
  // further ahead than the longest delay (the clock was set back) has passed.
  static bool MustLock(bool passwordSet, PalmDateTime deadline, PalmDateTime now,
                       std::int32_t currentViewId);

  // The lock check: 0 without a current view, else 1.
  static int OnRunningInstanceFound(HINSTANCE instance);
};
