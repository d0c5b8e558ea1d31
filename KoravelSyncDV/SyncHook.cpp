#include "SyncHook.h"

#include "platform/win32.h"

namespace {

constexpr const char16_t* kMainProgramMutex = u"Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE}";
constexpr const char16_t* kSyncEvent = u"KVSyncEvent-{185F1A81-B59B-4607-BE35-C29E00100613}";

}  // namespace

SyncHook::SyncHook(SyncWaitLimits limits)
    : limits_(limits),
      startMessage_(RegisterWindowMessageW(u"KV_SYNC_START")),
      endMessage_(RegisterWindowMessageW(u"KV_SYNC_END")) {}

SyncHook::~SyncHook() { CloseSyncEvent(); }

bool SyncHook::IsMainProgramRunning() {
  // Opened, never created: a main program starting at this moment must not
  // find its mutex held by the probe and take itself for a second copy.
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kMainProgramMutex);
  if (mutex == nullptr) return false;
  CloseHandle(mutex);
  return true;
}

BYTE SyncHook::ProgramRunning() const { return IsMainProgramRunning() ? 1 : 0; }

BYTE SyncHook::SyncStarted() {
  if (!IsMainProgramRunning()) return 1;
  CloseSyncEvent();
  syncEvent_ = CreateEventW(nullptr, FALSE, FALSE, kSyncEvent);
  // Without the event the save cannot be confirmed: never report it done.
  if (syncEvent_ == nullptr) return 0;
  PostMessageW(HWND_BROADCAST, startMessage_, 0, 0);
  const BYTE answer = WaitForSave(syncEvent_) ? 1 : 0;
  CloseSyncEvent();
  return answer;
}

bool SyncHook::WaitForSave(HANDLE event) const {
  for (int wait = 0; wait < limits_.maxWaits; ++wait) {
    if (WaitForSingleObject(event, limits_.waitMilliseconds) == WAIT_OBJECT_0) return true;
    // A program that ended no longer changes its files, and what it last
    // saved is whole (a save is all or nothing), so the sync may go on.
    if (!IsMainProgramRunning()) return true;
  }
  return false;
}

BYTE SyncHook::SyncEnded() {
  BYTE answer = 0;
  if (IsMainProgramRunning()) {
    PostMessageW(HWND_BROADCAST, endMessage_, 0, 0);
    answer = 1;
  }
  CloseSyncEvent();
  return answer;
}

void SyncHook::CloseSyncEvent() {
  if (syncEvent_ != nullptr) CloseHandle(syncEvent_);
  syncEvent_ = nullptr;
}
