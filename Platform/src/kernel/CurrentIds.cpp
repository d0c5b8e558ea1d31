#include "CurrentIds.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace platform::detail {
namespace {

std::atomic<DWORD> gProcess{0};
thread_local DWORD tThread = 0;

// Runs in the child, in the one thread fork left: the only thread whose
// cached id is still read there.
void ForgetIdsInChild() {
  gProcess.store(0, std::memory_order_relaxed);
  tThread = 0;
}

// Before any id is cached, so that no fork can keep a stale one.
void ForgetIdsAtFork() {
  static const bool registered = pthread_atfork(nullptr, nullptr, ForgetIdsInChild) == 0;
  (void)registered;
}

}  // namespace

DWORD CurrentIds::Process() {
  DWORD process = gProcess.load(std::memory_order_relaxed);
  if (process == 0) {
    ForgetIdsAtFork();
    process = static_cast<DWORD>(getpid());
    gProcess.store(process, std::memory_order_relaxed);
  }
  return process;
}

DWORD CurrentIds::Thread() {
  if (tThread == 0) {
    ForgetIdsAtFork();
    tThread = static_cast<DWORD>(syscall(SYS_gettid));
  }
  return tThread;
}

}  // namespace platform::detail
