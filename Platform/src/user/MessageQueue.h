// The message queue of one thread: posted messages in order, messages
// sent from other threads, raw input waiting to become messages, timers,
// and the quit flag.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/user.h"

namespace platform::user {

class MessageQueue;

struct SentMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<MessageQueue> sender;  // null for a notify (nobody waits)
};

struct RawInput {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Char, Activate, Call };
  Kind kind = Kind::Call;
  POINT point{0, 0};  // screen coordinates
  UINT key = 0;
  HWND window = nullptr;
  std::function<void()> call;
};

inline RawInput MakeInput(RawInput::Kind kind, POINT point = {0, 0}, UINT key = 0) {
  RawInput input;
  input.kind = kind;
  input.point = point;
  input.key = key;
  return input;
}

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT interval;
  TIMERPROC callback;
  unsigned long long due;
};

class MessageQueue {
 public:
  explicit MessageQueue(DWORD threadId) : threadId_(threadId) {}

  DWORD threadId() const { return threadId_; }
  std::mutex& mutex() { return mutex_; }

  void post(const MSG& msg);
  void send(std::shared_ptr<SentMessage> sent);
  void input(RawInput input);
  void quit(int code);
  // Wakes the owner (new paint or timers due).
  void notify();

  // Taken under mutex().
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<RawInput> raw;
  std::vector<Timer> timers;
  bool quitPosted = false;
  int quitCode = 0;
  bool waiting = false;  // the owner is blocked waiting for work
  // The owner's last look found nothing, and it has taken nothing since: it
  // is not handling a message of this queue (it may be sleeping or busy).
  bool drained = true;
  // The owner has looked at its queue at least once: before that it is still
  // in its start-up code, however empty the queue.
  bool looked = false;
  unsigned wakeCount = 0;
  int sendDepth = 0;     // sent messages being handled now

  void wait(std::unique_lock<std::mutex>& lock, long long timeoutMs);
  // Under mutex(): the owner took work from the queue.
  void markTaken();

  // Over every queue: the work taken and the waits begun (`work`, a change
  // means an owner was busy since it was read), and the waits begun alone.
  struct Activity {
    unsigned long work = 0;
    unsigned long waits = 0;
  };
  static Activity Counted();
  // Waits until an owner begins to wait after `waits` were counted, or
  // `until` has passed.
  static void AwaitWaitBegun(unsigned long waits, std::chrono::steady_clock::time_point until);

 private:
  DWORD threadId_;
  std::mutex mutex_;
  std::condition_variable changed_;
};

using QueuePtr = std::shared_ptr<MessageQueue>;

}  // namespace platform::user
