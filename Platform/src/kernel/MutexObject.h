// Mutexes owned by a thread, recursively, local or named. Ownership is a
// robust recursive pthread mutex: when the owning thread or process dies the
// next taker learns that the mutex was abandoned.
#pragma once

#include <pthread.h>

#include <memory>

#include "Waitable.h"

namespace platform::detail {

struct MutexState {
  pthread_mutex_t mutex;
};

class MutexObject : public Waitable {
 public:
  // A local mutex.
  MutexObject();
  // A mutex in shared memory kept alive by `owner`.
  MutexObject(MutexState* state, WaitHub& hub, std::shared_ptr<void> owner);
  ~MutexObject() override;

  // Prepares the state; `shared` for memory mapped by several processes.
  static bool InitState(MutexState& state, bool shared);
  // True while a live thread of this process owns the mutex. Such a state
  // must stay in memory: the thread's robust list still points into it.
  static bool OwnedInThisProcess(const MutexState& state);
  // Takes a free mutex for the calling thread.
  static bool TryLock(MutexState& state);

  // False when the calling thread does not own the mutex.
  bool Release();

  Outcome TryAcquire(std::uint32_t token) override;
  WaitHub& Hub() override { return hub_; }
  bool NeedsRecheck() const override { return true; }

 private:
  MutexState* state_;
  WaitHub& hub_;
  std::shared_ptr<void> owner_;
  bool local_;
};

}  // namespace platform::detail
