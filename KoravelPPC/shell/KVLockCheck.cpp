#include "shell/KVLockCheck.h"

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/DateUtils.h"
#include "shell/CKVMainController.h"

namespace {

KVLockCheck::UnlockPrompt g_unlockPrompt = nullptr;
bool g_locking = false;

// A damaged verifier counts as a password: the program stays locked.
bool IsPasswordSet() {
  return CKVModel::GetInstance().GetPasswordState() == CKVModel::kPasswordSet;
}

// Shows the unlock prompt; false when it could not be shown.
bool Unlock(HINSTANCE instance, HWND owner) {
  if (g_unlockPrompt == nullptr) return false;
  return g_unlockPrompt(instance, owner) == 0;
}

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

bool KVLockCheck::MustLock(bool passwordSet, PalmDateTime deadline, PalmDateTime now,
                           std::int32_t currentViewId) {
  return passwordSet && deadline <= now && currentViewId != kUnlockView;
}

int KVLockCheck::OnRunningInstanceFound(HINSTANCE instance) {
  CKVMainController& controller = CKVMainController::GetInstance();
  HWND view = controller.GetCurrentViewWindow();
  if (view == nullptr) return 0;
  CKVPreferences* settings = CKVModel::GetInstance().GetSettings();
  PalmDateTime deadline = settings ? settings->GetLockSecurityTime() : 0;
  if (MustLock(IsPasswordSet(), deadline, GetToday(kDayBoundaryNone),
               controller.GetCurrentViewId())) {
    g_locking = true;
    bool unlocked = Unlock(instance, view);
    g_locking = false;
    if (!unlocked) {
      // Without a prompt the program cannot stay open unlocked: it ends
      // through its normal exit, which saves the data.
      PostMessageW(controller.GetWindow(), WM_CLOSE, 0, 0);
      return 1;
    }
  } else {
    SetActiveWindow(view);
    SetForegroundWindow(view);
  }
  if (settings != nullptr)
    settings->SetLockSecurityTime(ComputeLockDeadline(settings->GetLockTime() & 0xFF));
  return 1;
}
