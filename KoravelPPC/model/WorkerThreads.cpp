/*
 * Publishes a run by setting its fields and raising the round number under the mutex, then wakes
 * the workers. Caller and workers draw indices from one atomic counter until it reaches the count.
 * The first exception is kept, and the last worker to finish wakes the caller, which throws it
 * again.
 */
#include "WorkerThreads.h"

#include <algorithm>
#include <utility>

WorkerThreads::~WorkerThreads() {
  {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_stopping = true;
  }
  m_wake.notify_all();
  for (std::thread& thread : m_threads) thread.join();
}

void WorkerThreads::Run(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work,
                        const std::function<void()>& callerFirst) {
  const std::size_t others = threads > 1 ? std::min(threads - 1, count) : 0;
  StartUpTo(others);
  {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_work = &work;
    m_count = count;
    m_next = 0;
    m_failure = nullptr;
    // Workers numbered from here up sit the round out: with three started and `threads` 2, only
    // worker 0 takes part and m_busy starts at 1.
    m_taking = std::min(others, m_threads.size());
    m_busy = m_taking;
    ++m_round;
  }
  m_wake.notify_all();
  if (callerFirst) {
    try {
      callerFirst();
    } catch (...) {
      Keep(std::current_exception());
    }
  }
  TakeWork();
  std::unique_lock<std::mutex> lock(m_lock);
  // m_work points at the caller's own function object, so Run may not return while a worker can
  // still call through it.
  m_done.wait(lock, [this] { return m_busy == 0; });
  m_work = nullptr;
  if (m_failure) std::rethrow_exception(std::exchange(m_failure, nullptr));
}

// Fewer threads than asked for when one cannot be started: the others,
// and the caller, take its work.
void WorkerThreads::StartUpTo(std::size_t workers) {
  try {
    while (m_threads.size() < workers) {
      const std::size_t worker = m_threads.size();
      m_threads.emplace_back([this, worker] { Serve(worker); });
    }
  } catch (const std::exception&) {
  }
}

void WorkerThreads::Serve(std::size_t worker) {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(m_lock);
  for (;;) {
    m_wake.wait(lock, [&] { return m_stopping || m_round != seen; });
    if (m_stopping) return;
    seen = m_round;
    if (worker >= m_taking) continue;
    lock.unlock();
    TakeWork();
    lock.lock();
    if (--m_busy == 0) m_done.notify_one();
  }
}

void WorkerThreads::TakeWork() {
  for (std::size_t index; (index = m_next++) < m_count;) {
    try {
      (*m_work)(index);
    } catch (...) {
      Keep(std::current_exception());
    }
  }
}

void WorkerThreads::Keep(std::exception_ptr thrown) {
  const std::lock_guard<std::mutex> lock(m_lock);
  if (!m_failure) m_failure = thrown;
}
