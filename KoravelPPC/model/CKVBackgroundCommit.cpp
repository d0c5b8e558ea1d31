/*
 * Runs a commit on a worker thread and holds its result until Finish collects it. The public calls
 * go to one shared Pending, where Start first waits for an earlier commit and m_running marks the
 * time a commit takes. The worker lowers that flag under m_mutex, wakes the waiters, then calls
 * what WhenEnded left.
 */
#include "CKVBackgroundCommit.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Set on the worker, so a commit that reaches Wait goes straight on instead of waiting for its own
// end.
thread_local bool t_committing = false;

class Pending {
 public:
  ~Pending() { Finish(); }

  void Start(std::function<CKVFileStatus()> commit) {
    Wait();
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable()) m_thread.join();
    m_running.store(true);
    try {
      // The commit is copied into the thread's function, so it can still run below when no thread
      // can be made.
      m_thread = std::thread([this, commit] {
        t_committing = true;
        CKVFileStatus status = commit();
        std::function<void(bool)> told;
        bool committed = false;
        {
          std::lock_guard ended(m_mutex);
          // A status still good may be replaced, a failure not, so the first failure stays.
          if (m_status) m_status = std::move(status);
          committed = static_cast<bool>(m_status);
          m_running.store(false);
          told = std::exchange(m_whenEnded, nullptr);
        }
        m_ended.notify_all();
        if (told) told(committed);
      });
    } catch (const std::system_error&) {
      // No thread to be had: committed here, before the caller goes on.
      m_running.store(false);
      if (CKVFileStatus status = commit(); m_status) m_status = std::move(status);
    }
  }

  CKVFileStatus Finish() {
    Wait();
    std::lock_guard lock(m_mutex);
    // It has ended: the join does not wait on it.
    if (m_thread.joinable() && !t_committing) m_thread.join();
    return std::exchange(m_status, CKVFileStatus());
  }

  bool WhenEnded(std::function<void(bool)> told) {
    std::lock_guard lock(m_mutex);
    // Tested under the mutex the worker takes to end, so a callback is either picked up by it or
    // refused here.
    if (!m_running.load()) return false;
    m_whenEnded = std::move(told);
    return true;
  }

  void Wait() {
    if (t_committing || !m_running.load()) return;
    std::unique_lock lock(m_mutex);
    m_ended.wait(lock, [this] { return !m_running.load(); });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_ended;
  std::thread m_thread;
  std::atomic<bool> m_running{false};
  CKVFileStatus m_status;  // the first failure
  std::function<void(bool)> m_whenEnded;
};

Pending& ThePending() {
  static Pending pending;
  return pending;
}

}  // namespace

void CKVBackgroundCommit::Start(std::function<CKVFileStatus()> commit) { ThePending().Start(std::move(commit)); }

CKVFileStatus CKVBackgroundCommit::Finish() { return ThePending().Finish(); }

bool CKVBackgroundCommit::WhenEnded(std::function<void(bool)> told) { return ThePending().WhenEnded(std::move(told)); }

void CKVBackgroundCommit::WaitUnlessCommitting() { ThePending().Wait(); }
