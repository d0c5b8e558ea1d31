// The hook library's side of a desktop sync: tells the main program through
// its named objects and broadcasts to save before a sync and to reload after
// it.
#pragma once

#include "SyncWaitLimits.h"
#include "platform/types.h"

class SyncHook {
 public:
  explicit SyncHook(SyncWaitLimits limits = {});
  ~SyncHook();
  SyncHook(const SyncHook&) = delete;
  SyncHook& operator=(const SyncHook&) = delete;

  // 1 while the main program holds its single-instance mutex.
  BYTE ProgramRunning() const;
  // 1 when the main program confirmed its save, does not run, or ended
  // during the wait; 0 when it runs and did not confirm within the waits,
  // or when the sync event could not be made.
  BYTE SyncStarted();
  // 1 when the main program runs and was told the data changed; 0 when it
  // does not run.
  BYTE SyncEnded();

  static bool IsMainProgramRunning();

 private:
  bool WaitForSave(HANDLE event) const;
  void CloseSyncEvent();

  SyncWaitLimits limits_;
  UINT startMessage_;
  UINT endMessage_;
  HANDLE syncEvent_ = nullptr;
};
