// Threads kept for work split in parts: Run gives work(0) to
// work(count - 1) to up to `threads` threads in all, the calling thread
// among them, and each thread takes the next index not yet taken, so a slow
// thread holds up no more than the work it has. The threads are started on
// the first Run that needs them and wait between runs (starting four costs
// a fifth of a millisecond here); the destructor ends them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerThreads {
 public:
  WorkerThreads() = default;
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // The calling thread first runs `callerFirst`, when given, then takes
  // indices too (all of them when no thread can be started). Returns when
  // all are done; an exception from any work is thrown again here, after
  // all. One Run at a time.
  void Run(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work,
           const std::function<void()>& callerFirst = {});

 private:
  void StartUpTo(std::size_t workers);
  void Serve(std::size_t worker);
  void TakeWork();
  void Keep(std::exception_ptr thrown);

  std::mutex m_lock;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  std::vector<std::thread> m_threads;
  bool m_stopping = false;
  // The run under way: its number, how many workers take part and how
  // many of them are still at it.
  std::uint64_t m_round = 0;
  std::size_t m_taking = 0;
  std::size_t m_busy = 0;
  const std::function<void(std::size_t)>* m_work = nullptr;
  std::size_t m_count = 0;
  std::atomic<std::size_t> m_next{0};
  std::exception_ptr m_failure;
};
