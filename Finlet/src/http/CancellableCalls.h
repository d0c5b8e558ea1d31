#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Runs blocking calls one at a time on a thread of its own while the
// caller's thread polls for a cancel, so that a call that waits on a silent
// server can be ended: on a cancel the abort (which closes the call's
// handle) runs, and the call is waited for.
class CancellableCalls {
 public:
  static constexpr unsigned kPollMs = 200;

  // poll: false once the user cancelled. abort: makes the running call
  // return soon; it runs on the caller's thread.
  CancellableCalls(std::function<bool()> poll, std::function<void()> abort);
  ~CancellableCalls();
  CancellableCalls(const CancellableCalls&) = delete;
  CancellableCalls& operator=(const CancellableCalls&) = delete;

  // True when the call ran to its end without a cancel; false when a poll
  // cancelled it (it has returned by then). A call that ends before the
  // first poll is due is not polled for.
  bool Run(const std::function<void()>& call);

 private:
  void Serve();

  std::function<bool()> poll_;
  std::function<void()> abort_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* pending_ = nullptr;
  bool done_ = true;
  bool stopping_ = false;
  std::thread worker_;
};
