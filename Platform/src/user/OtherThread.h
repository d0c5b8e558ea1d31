// For tests: a window of the recording class on a thread of its own that
// runs its message loop until the object goes.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/win32.h"

namespace platform::user::test {

class OtherThread {
 public:
  OtherThread() {
    thread_ = std::thread([this] {
      HWND w = CreateWindowExW(0, u"Recording", u"Other", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
      {
        std::lock_guard lock(mutex_);
        window_ = w;
        threadId_ = GetCurrentThreadId();
      }
      ready_.notify_all();
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
      DestroyWindow(w);
    });
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return window_ != nullptr; });
  }
  ~OtherThread() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_; }
  DWORD threadId() const { return threadId_; }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable ready_;
  HWND window_ = nullptr;
  DWORD threadId_ = 0;
};

}  // namespace platform::user::test
