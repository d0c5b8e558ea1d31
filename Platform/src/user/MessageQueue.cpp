#include "user/MessageQueue.h"

#include <chrono>

namespace platform::user {
namespace {

struct ActivityCount {
  std::mutex mutex;
  std::condition_variable changed;
  unsigned long count = 0;
};

ActivityCount& Counted() {
  static ActivityCount activity;
  return activity;
}

// Taken inside a queue's lock, never the other way round.
void CountActivity() {
  ActivityCount& activity = Counted();
  {
    std::lock_guard lock(activity.mutex);
    ++activity.count;
  }
  activity.changed.notify_all();
}

}  // namespace

unsigned long MessageQueue::Activity() {
  ActivityCount& activity = Counted();
  std::lock_guard lock(activity.mutex);
  return activity.count;
}

unsigned long MessageQueue::AwaitActivity(unsigned long seen, std::chrono::steady_clock::time_point until) {
  ActivityCount& activity = Counted();
  std::unique_lock lock(activity.mutex);
  activity.changed.wait_until(lock, until, [&] { return activity.count != seen; });
  return activity.count;
}

void MessageQueue::markTaken() {
  drained = false;
  CountActivity();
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
  unsigned seen = wakeCount;
  looked = true;
  waiting = true;
  CountActivity();
  auto woken = [&] { return wakeCount != seen; };
  if (timeoutMs < 0)
    changed_.wait(lock, woken);
  else
    changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
  waiting = false;
}

}  // namespace platform::user
