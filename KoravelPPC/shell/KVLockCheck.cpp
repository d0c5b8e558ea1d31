/*
 * Decides whether the running program must ask for its password again, and carries that out.
 * OnRunningInstanceFound hands the stored deadline to MustLock, then either locks or brings the
 * current view forward. Both a successful unlock and bringing the view forward start a new
 * deadline. The prompt function must be set beforehand, otherwise Lock fails and posts a close.
 */
#include "shell/KVLockCheck.h"

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/DateUtils.h"
#include "shell/CKVMainController.h"

namespace {

// Set by the unlock dialog when the program is made.
KVLockCheck::UnlockPrompt g_unlockPrompt = nullptr;
// True while the prompt runs, which keeps a second prompt from opening inside the first.
bool g_locking = false;

// A damaged verifier counts as a password: the program stays locked.
bool IsPasswordSet() {
  return CKVModel::GetInstance().GetPasswordState() == CKVModel::kPasswordSet;
}

// Must stay equal to the largest entry of kDelays, or MustLock would treat a valid long deadline
// as passed.
constexpr std::uint32_t kLongestDelay = 1800;

}  // namespace

std::uint32_t LockDelaySeconds(std::uint32_t index) {
  static constexpr std::uint32_t kDelays[] = {0, 60, 120, 180, 300, 600, 900, 1200, 1800};
  return index < sizeof kDelays / sizeof kDelays[0] ? kDelays[index] : 0;
}

PalmDateTime ComputeLockDeadline(std::uint32_t index) {
  return GetToday(kDayBoundaryNone) + LockDelaySeconds(index);
}

void KVLockCheck::SetUnlockPrompt(UnlockPrompt prompt) { g_unlockPrompt = prompt; }

bool KVLockCheck::IsLocking() { return g_locking; }

bool KVLockCheck::RunUnlockPrompt(HINSTANCE instance, HWND owner) {
  if (g_unlockPrompt == nullptr || g_locking) return false;
  g_locking = true;
  const bool unlocked = g_unlockPrompt(instance, owner) == 0;
  g_locking = false;
  return unlocked;
}

bool KVLockCheck::Lock(HINSTANCE instance, HWND owner) {
  if (!RunUnlockPrompt(instance, owner)) {
    // Posted, so Lock returns before the controller's window handles the close.
    PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_CLOSE, 0, 0);
    return false;
  }
  RenewDeadline();
  return true;
}

void KVLockCheck::RenewDeadline() {
  // Without settings nothing is stored. The low byte of the lock time is the index of the delay.
  if (CKVPreferences* settings = CKVModel::GetInstance().GetSettings())
    settings->SetLockSecurityTime(ComputeLockDeadline(settings->GetLockTime() & 0xFF));
}

bool KVLockCheck::MustLock(bool passwordSet, PalmDateTime deadline, PalmDateTime now,
                           std::int32_t currentViewId) {
  // The difference is taken only when the deadline lies after now, so it cannot wrap below zero.
  const bool passed = deadline <= now || deadline - now > kLongestDelay;
  return passwordSet && passed && currentViewId != kUnlockView;
}

int KVLockCheck::OnRunningInstanceFound(HINSTANCE instance) {
  CKVMainController& controller = CKVMainController::GetInstance();
  HWND view = controller.GetCurrentViewWindow();
  if (view == nullptr) return 0;
  CKVPreferences* settings = CKVModel::GetInstance().GetSettings();
  // Without settings the deadline 0 counts as passed, so a set password still locks.
  PalmDateTime deadline = settings ? settings->GetLockSecurityTime() : 0;
  if (MustLock(IsPasswordSet(), deadline, GetToday(kDayBoundaryNone),
               controller.GetCurrentViewId())) {
    Lock(instance, view);
    return 1;
  }
  SetActiveWindow(view);
  SetForegroundWindow(view);
  RenewDeadline();
  return 1;
}
