#include "CKVBackgroundCommit.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

thread_local bool t_committing = false;

class Pending {
 public:
  ~Pending() { Finish(); }

  void Start(std::function<bool()> commit) {
    Wait();
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable()) m_thread.join();
    m_running.store(true);
    try {
      m_thread = std::thread([this, commit] {
        t_committing = true;
        const bool ok = commit();
        {
          std::lock_guard ended(m_mutex);
          m_succeeded = m_succeeded && ok;
          m_running.store(false);
        }
        m_ended.notify_all();
      });
    } catch (const std::system_error&) {
      // No thread to be had: committed here, before the caller goes on.
      m_running.store(false);
      m_succeeded = commit() && m_succeeded;
    }
  }

  bool Finish() {
    Wait();
    std::lock_guard lock(m_mutex);
    // It has ended: the join does not wait on it.
    if (m_thread.joinable() && !t_committing) m_thread.join();
    const bool succeeded = m_succeeded;
    m_succeeded = true;
    return succeeded;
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
  bool m_succeeded = true;
};

Pending& ThePending() {
  static Pending pending;
  return pending;
}

}  // namespace

void CKVBackgroundCommit::Start(std::function<bool()> commit) { ThePending().Start(std::move(commit)); }

bool CKVBackgroundCommit::Finish() { return ThePending().Finish(); }

void CKVBackgroundCommit::WaitUnlessCommitting() { ThePending().Wait(); }
