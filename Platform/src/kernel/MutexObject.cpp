/*
 * Implements thread ownership on a robust recursive pthread mutex and reports its changes to a
 * wait hub. TryAcquire never blocks; a failed try gives NotSignalled, and Release notifies the hub
 * so that waiters can try again. A local object allocates and frees its state, while a named one
 * borrows state that `owner_` keeps mapped.
 */
#include "MutexObject.h"

#include <linux/futex.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform::detail {

MutexObject::MutexObject() : state_(new MutexState{}), hub_(WaitHub::Local()), local_(true) {
  InitState(*state_, false);
}

MutexObject::MutexObject(MutexState* state, WaitHub& hub, std::shared_ptr<void> owner)
    : state_(state), hub_(hub), owner_(std::move(owner)), local_(false) {}

MutexObject::~MutexObject() {
  if (!local_ || OwnedInThisProcess(*state_)) return;  // an owned state is left in place
  pthread_mutex_destroy(&state_->mutex);
  delete state_;
}

// The mask strips the flag bits from the lock word. Owner 4242 is looked up as
// /proc/self/task/4242, which exists only for a thread of this process; an owner in another
// process gives false.
bool MutexObject::OwnedInThisProcess(const MutexState& state) {
  // The lock word of a robust mutex holds the owner's thread id.
  const unsigned tid = static_cast<unsigned>(state.mutex.__data.__lock) & FUTEX_TID_MASK;
  if (tid == 0) return false;
  const std::string task = "/proc/self/task/" + std::to_string(tid);
  return access(task.c_str(), F_OK) == 0;
}

bool MutexObject::TryLock(MutexState& state) {
  return pthread_mutex_trylock(&state.mutex) == 0;
}

// Recursive lets the owner lock again; robust makes the next locker get EOWNERDEAD after the owner
// dies. Without the shared attribute, use from several processes is undefined.
bool MutexObject::InitState(MutexState& state, bool shared) {
  pthread_mutexattr_t attributes;
  if (pthread_mutexattr_init(&attributes) != 0) return false;
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  if (shared) pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  const bool ok = pthread_mutex_init(&state.mutex, &attributes) == 0;
  pthread_mutexattr_destroy(&attributes);
  return ok;
}

bool MutexObject::Release() {
  if (pthread_mutex_unlock(&state_->mutex) != 0) return false;
  // Waiters in other processes can be reached only through the shared hub; local objects have a
  // common notification.
  if (hub_.shared())
    hub_.Notify();
  else
    WaitHub::NotifyLocalChange();
  return true;
}

Waitable::Outcome MutexObject::TryAcquire(std::uint32_t) {
  switch (pthread_mutex_trylock(&state_->mutex)) {
    case 0:
      return Outcome::Acquired;
    case EOWNERDEAD:
      // The state must be marked consistent before it is unlocked, or the mutex becomes unusable
      // for good. The caller owns it in this case too.
      pthread_mutex_consistent(&state_->mutex);
      return Outcome::Abandoned;
    default:  // EBUSY, EAGAIN (recursion limit), ENOTRECOVERABLE
      return Outcome::NotSignalled;
  }
}

}  // namespace platform::detail
