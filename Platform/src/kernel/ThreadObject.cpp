/*
 * Runs each thread of CreateThread as a detached host thread tied to a shared ThreadObject. Launch
 * waits until the new thread has published its id, and Run then holds a suspended thread back
 * until Resume. When the start routine returns, Run stores the exit code, marks the object
 * finished and wakes waiters through the WaitHub. The handle table and the running thread each
 * hold a reference, so either may let go first.
 */
#include "ThreadObject.h"

#include <pthread.h>

#include <climits>
#include <thread>

#include "CurrentIds.h"
#include "PseudoHandles.h"

namespace platform::detail {

ThreadObject::ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended)
    : start_(start), parameter_(parameter), suspended_(suspended) {}

bool ThreadObject::Launch(const std::shared_ptr<ThreadObject>& thread, SIZE_T stackSize) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Nobody joins the host thread; its end is seen through finished_ instead.
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (stackSize != 0) {
    // The host refuses stacks below PTHREAD_STACK_MIN, so small requests are raised: 4096 becomes
    // at least 65536. A size of 0 keeps the host's default.
    const SIZE_T minimum = PTHREAD_STACK_MIN > 65536 ? PTHREAD_STACK_MIN : 65536;
    pthread_attr_setstacksize(&attributes, stackSize < minimum ? minimum : stackSize);
  }
  auto* keep = new std::shared_ptr<ThreadObject>(thread);  // owned by the new thread
  pthread_t host;
  const int result = pthread_create(&host, &attributes, &ThreadObject::Run, keep);
  pthread_attr_destroy(&attributes);
  if (result != 0) {
    // No thread started, so the reference it would have taken over is freed here.
    delete keep;
    return false;
  }
  std::unique_lock lock(thread->mutex_);
  // Without this wait CreateThread could hand out the id while it is still 0.
  thread->changed_.wait(lock, [&] { return thread->idKnown_; });
  return true;
}

void* ThreadObject::Run(void* keep) {
  std::shared_ptr<ThreadObject> self = std::move(*static_cast<std::shared_ptr<ThreadObject>*>(keep));
  delete static_cast<std::shared_ptr<ThreadObject>*>(keep);
  {
    std::lock_guard lock(self->mutex_);
    self->id_.store(CurrentIds::Thread());
    self->idKnown_ = true;
  }
  self->changed_.notify_all();
  self->WaitUntilResumed();
  const DWORD code = self->start_(self->parameter_);
  // The code is stored before the flag, so whoever sees finished() also reads the final exit code.
  self->exitCode_.store(code, std::memory_order_release);
  self->finished_.store(true, std::memory_order_release);
  WaitHub::NotifyLocalChange();
  return nullptr;
}

void ThreadObject::WaitUntilResumed() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !suspended_; });
}

// Suspension is a flag, not a count: the first call returns 1 and lets the thread go, later ones
// return 0 and change nothing.
DWORD ThreadObject::Resume() {
  std::lock_guard lock(mutex_);
  const DWORD previous = suspended_ ? 1 : 0;
  suspended_ = false;
  changed_.notify_all();
  return previous;
}

// Acquiring takes nothing away, so an ended thread stays signalled for further waits.
Waitable::Outcome ThreadObject::TryAcquire(std::uint32_t) {
  return finished() ? Outcome::Acquired : Outcome::NotSignalled;
}

}  // namespace platform::detail

using platform::detail::HandleTable;
using platform::detail::ThreadObject;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD threadId) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<ThreadObject>(start, parameter, (flags & CREATE_SUSPENDED) != 0);
  if (!ThreadObject::Launch(thread, stackSize)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId != nullptr) *threadId = thread->id();
  return HandleTable::Instance().Add(thread);
}

DWORD ResumeThread(HANDLE handle) {
  auto thread = HandleTable::Instance().FindAs<ThreadObject>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0xFFFFFFFFu;
  }
  return thread->Resume();
}

DWORD GetCurrentThreadId() { return platform::detail::CurrentIds::Thread(); }

HANDLE GetCurrentThread() { return platform::detail::CurrentThreadPseudoHandle(); }

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The pseudo handle means the calling thread, which is still running, so it is answered before
  // the table lookup.
  if (handle == platform::detail::CurrentThreadPseudoHandle()) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto thread = HandleTable::Instance().FindAs<ThreadObject>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = thread->finished() ? thread->exitCode() : STILL_ACTIVE;
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
