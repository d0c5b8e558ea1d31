// A thread started by CreateThread; signalled when it has ended.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "Waitable.h"
#include "platform/kernel.h"

namespace platform::detail {

class ThreadObject : public Waitable {
 public:
  ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended);

  // Starts the host thread; false when the system refused.
  static bool Launch(const std::shared_ptr<ThreadObject>& thread, SIZE_T stackSize);

  DWORD id() const { return id_.load(); }
  bool finished() const { return finished_.load(std::memory_order_acquire); }
  DWORD exitCode() const { return exitCode_.load(std::memory_order_acquire); }
  // Returns the previous suspend count (0 or 1).
  DWORD Resume();

  Outcome TryAcquire(std::uint32_t token) override;
  WaitHub& Hub() override { return WaitHub::Local(); }

 private:
  static void* Run(void* self);
  void WaitUntilResumed();

  LPTHREAD_START_ROUTINE start_;
  LPVOID parameter_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool suspended_;
  bool idKnown_ = false;
  std::atomic<DWORD> id_{0};
  std::atomic<bool> finished_{false};
  std::atomic<DWORD> exitCode_{STILL_ACTIVE};
};

}  // namespace platform::detail
