/*
 * Passes calls from the caller's thread to a single worker through pending_ and done_, which
 * mutex_ guards and changed_ signals. Run posts a call and polls until Serve has run it and set
 * done_. The worker starts with the first Run and is joined by the destructor.
 */
#include "http/CancellableCalls.h"

#include <chrono>
#include <utility>

CancellableCalls::CancellableCalls(std::function<bool()> poll, std::function<void()> abort)
    : poll_(std::move(poll)), abort_(std::move(abort)) {}

CancellableCalls::~CancellableCalls() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool CancellableCalls::Run(const std::function<void()>& call) {
  std::unique_lock lock(mutex_);
  if (!worker_.joinable()) worker_ = std::thread([this] { Serve(); });
  // Only the address is kept, which is enough because Run does not return before the call has
  // ended.
  pending_ = &call;
  done_ = false;
  changed_.notify_all();
  const auto finished = [this] { return done_; };
  while (!changed_.wait_for(lock, std::chrono::milliseconds(kPollMs), finished)) {
    // Poll and abort run unlocked, so the worker can report its end meanwhile.
    lock.unlock();
    const bool goOn = poll_();
    if (!goOn) abort_();
    lock.lock();
    if (!goOn) {
      // This wait has no time limit: the abort must make the call return.
      changed_.wait(lock, finished);
      return false;
    }
  }
  return true;
}

void CancellableCalls::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || pending_ != nullptr; });
    // Reached with nothing pending only when stopping, so a posted call is still served first.
    if (pending_ == nullptr) return;
    // Cleared on taking, or the next wait would run the same call again.
    const std::function<void()>* call = std::exchange(pending_, nullptr);
    lock.unlock();
    (*call)();
    lock.lock();
    done_ = true;
    changed_.notify_all();
  }
}
