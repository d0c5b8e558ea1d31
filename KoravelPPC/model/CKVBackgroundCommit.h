// One commit of a save run on a thread of its own, so that the syncs it
// waits for overlap other work: the first start's default accounts are
// committed while the home view is made. Until it has ended, any data-folder
// access of another thread waits for it (CKVFileAccess::Get).
#pragma once

#include <functional>

class CKVBackgroundCommit {
 public:
  // Runs `commit` (true when it succeeded) once a commit started earlier
  // has ended.
  static void Start(std::function<bool()> commit);
  // Waits for the commit started last; whether it succeeded, true when
  // none was started since the last call.
  static bool Finish();
  // Waits for a running commit, unless called from its own thread.
  static void WaitUnlessCommitting();
};
