// One commit of a save run on a thread of its own, so that the syncs it
// waits for overlap other work: the first start's default accounts are
// committed while the home view is made. Until it has ended, every call of
// the model's file access on another thread waits for it first
// (CKVCommitWaitingAccess, through WaitUnlessCommitting).
#pragma once

#include <functional>

#include "CKVFileStatus.h"

class CKVBackgroundCommit {
 public:
  // Runs `commit` once a commit started earlier has ended.
  static void Start(std::function<CKVFileStatus()> commit);
  // Waits for the commit started last; the first failure of the commits
  // since the last call, success when none failed or none was started.
  static CKVFileStatus Finish();
  // True when a commit runs: `told` is called on its thread once it has
  // ended (Finish then waits for nothing), with false when a commit since
  // the last Finish failed. False when none runs.
  static bool WhenEnded(std::function<void(bool committed)> told);
  // Waits for a running commit, unless called from its own thread.
  static void WaitUnlessCommitting();
};
