// Waits that also end when the thread's queue has work.
#include <algorithm>
#include <chrono>

#include "platform/kernel.h"
#include "user/WindowManager.h"

using namespace platform::user;

namespace {

// A mask of zero means nothing in the queue may end the wait, so the queue is not asked at all.
bool QueueHasWork(DWORD wakeMask) {
  if (wakeMask == 0) return false;
  return GetQueueStatus(wakeMask) != 0;
}

}  // namespace

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                  DWORD wakeMask, DWORD flags) {
  // Bit 0x0001 of flags (wait for all) is the only one read.
  return MsgWaitForMultipleObjects(count, handles, (flags & 0x0001) ? TRUE : FALSE, milliseconds,
                                   wakeMask);
}

// Polls queue and objects by turns until one is ready or the time is up. The queue is looked at
// first, so when both are ready the result is WAIT_OBJECT_0 + count.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                DWORD milliseconds, DWORD wakeMask) {
  if (count > MAXIMUM_WAIT_OBJECTS || (count > 0 && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  auto& wm = WindowManager::Instance();
  QueuePtr queue = wm.currentQueue();
  auto start = std::chrono::steady_clock::now();
  auto remaining = [&]() -> long long {
    if (milliseconds == INFINITE) return -1;
    auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - start)
                     .count();
    return std::max<long long>(0, static_cast<long long>(milliseconds) - spent);
  };
  // Objects and queue are looked at in turn, in short slices.
  for (;;) {
    if (QueueHasWork(wakeMask)) return WAIT_OBJECT_0 + count;
    long long left = remaining();
    // No slice exceeds 10 ms, since queue work cannot interrupt the object wait: a 25 ms timeout
    // runs as about 10, 10 and 5. INFINITE gives -1 and keeps taking slices of 10.
    DWORD slice = static_cast<DWORD>(left < 0 ? 10 : std::min<long long>(left, 10));
    if (count > 0) {
      DWORD result = WaitForMultipleObjects(count, handles, waitAll, slice);
      if (result != WAIT_TIMEOUT) return result;
    } else {
      std::unique_lock lock(queue->mutex());
      queue->wait(lock, slice);
    }
    // Looked at again before the timeout test, so work that came during the last slice still wins.
    // A timeout of 0 thus makes one full pass.
    if (QueueHasWork(wakeMask)) return WAIT_OBJECT_0 + count;
    if (left >= 0 && remaining() == 0) return WAIT_TIMEOUT;
  }
}
