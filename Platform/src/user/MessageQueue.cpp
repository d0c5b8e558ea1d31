/*
 * Hands work to one thread's queue and puts that queue's owner to sleep until more arrives.
 * Posting, sending, raw input, quitting and bare notices each raise wakeCount under the queue's
 * mutex, then signal the condition variable, and wait() sleeps until that count moves. Beside the
 * queues, one process-wide tally counts work taken and waits begun, so another thread can sleep
 * until some owner starts to wait.
 */
#include "user/MessageQueue.h"

#include <chrono>

namespace platform::user {
namespace {

struct ActivityCount {
  std::mutex mutex;
  std::condition_variable waitBegun;
  MessageQueue::Activity counted;
};

ActivityCount& Activities() {
  static ActivityCount activity;
  return activity;
}

// Both taken inside a queue's lock, never the other way round. Only a wait
// begun wakes those waiting for one: work taken in a run wakes nobody.
void CountTaken() {
  ActivityCount& activity = Activities();
  std::lock_guard lock(activity.mutex);
  ++activity.counted.work;
}

void CountWaitBegun() {
  ActivityCount& activity = Activities();
  {
    std::lock_guard lock(activity.mutex);
    ++activity.counted.work;
    ++activity.counted.waits;
  }
  activity.waitBegun.notify_all();
}

}  // namespace

MessageQueue::Activity MessageQueue::Counted() {
  ActivityCount& activity = Activities();
  std::lock_guard lock(activity.mutex);
  return activity.counted;
}

void MessageQueue::AwaitWaitBegun(unsigned long waits, std::chrono::steady_clock::time_point until) {
  ActivityCount& activity = Activities();
  std::unique_lock lock(activity.mutex);
  // If a wait began between the caller's reading of the count and this call, the numbers already
  // differ and this returns at once.
  activity.waitBegun.wait_until(lock, until, [&] { return activity.counted.waits != waits; });
}

void MessageQueue::markTaken() {
  drained = false;
  CountTaken();
}

void MessageQueue::post(const MSG& msg) {
  {
    std::lock_guard lock(mutex_);
    posted.push_back(msg);
    ++wakeCount;
  }
  changed_.notify_all();
}

void MessageQueue::send(std::shared_ptr<SentMessage> message) {
  {
    std::lock_guard lock(mutex_);
    sent.push_back(std::move(message));
    ++wakeCount;
  }
  changed_.notify_all();
}

void MessageQueue::input(RawInput event) {
  {
    std::lock_guard lock(mutex_);
    raw.push_back(std::move(event));
    ++wakeCount;
  }
  changed_.notify_all();
}

void MessageQueue::quit(int code) {
  {
    std::lock_guard lock(mutex_);
    quitPosted = true;
    quitCode = code;
    ++wakeCount;
  }
  changed_.notify_all();
}

void MessageQueue::notify() {
  {
    std::lock_guard lock(mutex_);
    ++wakeCount;
  }
  changed_.notify_all();
}

void MessageQueue::wait(std::unique_lock<std::mutex>& lock, long long timeoutMs) {
  // The caller holds the queue's lock, so nothing can raise the count between this reading and the
  // sleep. Comparing counts also sends a spurious wake-up back to sleep. A negative timeout means
  // no limit.
  unsigned seen = wakeCount;
  looked = true;
  waiting = true;
  CountWaitBegun();
  auto woken = [&] { return wakeCount != seen; };
  if (timeoutMs < 0)
    changed_.wait(lock, woken);
  else
    changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
  waiting = false;
}

}  // namespace platform::user
