// Test double of the data-folder access: the device access as it ships,
// with faults injected beneath it, in the platform's host file calls. It
// can fail the Nth write, the Nth step or every step of a kind, and can
// simulate a crash after a number of steps,
// dropping whatever was written and not yet synced; a failed step leaves
// the errno asked for (disk full, access denied, ...). For tests only.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include "model/CKVDeviceFileAccess.h"
#include "platform/host_file_calls.h"

class KVTestFileAccess : public CKVDeviceFileAccess {
 public:
  KVTestFileAccess() {
    m_previous = CKVFileAccess::Set(this);
    m_previousCalls = platform::test::SetHostFileCalls(&m_faults);
  }
  ~KVTestFileAccess() override {
    platform::test::SetHostFileCalls(m_previousCalls);
    CKVFileAccess::Set(m_previous);
  }
  KVTestFileAccess(const KVTestFileAccess&) = delete;
  KVTestFileAccess& operator=(const KVTestFileAccess&) = delete;

  // The nth write (counted from 1) fails; 0 never.
  void FailWriteNumber(int n) { m_faults.failWrite = n; }
  // After `steps` writing steps (create, write, sync, close, rename, remove,
  // folder sync) every further step fails and unsynced data is lost.
  void CrashAfterSteps(int steps) { m_faults.crashAfter = steps; }
  // The nth writing step (counted from 1) fails; the others are made.
  void FailStepNumber(int n) { m_faults.failStep = n; }
  // Every step of that kind fails.
  void FailEvery(platform::HostFileCalls::Step step) { m_faults.failKind = static_cast<int>(step); }
  // The errno of every failed step (EIO unless told).
  void FailWithError(int error) { m_faults.error = error; }
  // Fails with `error` at the first write, or else at every step.
  void FailWith(int error, bool atFirstWrite) {
    FailWithError(error);
    if (atFirstWrite)
      FailWriteNumber(1);
    else
      CrashAfterSteps(0);
  }
  int StepsTaken() const { return m_faults.steps; }
  int WritesTaken() const { return m_faults.writes; }
  bool Crashed() const { return m_faults.Crashed(); }

 private:
  // The host file calls with the faults asked for.
  class Faults : public platform::HostFileCalls {
   public:
    bool Allows(Step step) override {
      std::lock_guard lock(mutex);
      if (Taken() && static_cast<int>(step) != failKind) return true;
      errno = error;
      return false;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
      std::lock_guard lock(mutex);
      ++writes;
      if (!Taken() || writes == failWrite) return Failed();
      pending[fd].append(static_cast<const char*>(data), size);
      return static_cast<ssize_t>(size);
    }
    int Sync(int fd) override {
      std::lock_guard lock(mutex);
      if (!Taken()) return Failed();
      const std::string bytes = std::move(pending[fd]);
      pending.erase(fd);
      for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return -1;
        done += static_cast<std::size_t>(put);
      }
      return ::fsync(fd);
    }
    int Close(int fd) override {
      std::lock_guard lock(mutex);
      // Data not synced before the close is dropped, as after a power loss.
      pending.erase(fd);
      const bool stepped = Taken();
      const int closed = ::close(fd);
      return stepped ? closed : Failed();
    }
    bool Crashed() const { return crashAfter >= 0 && steps >= crashAfter; }

    std::atomic<int> failWrite{0};
    std::atomic<int> failStep{0};
    std::atomic<int> failKind{-1};
    std::atomic<int> crashAfter{-1};
    std::atomic<int> steps{0};
    std::atomic<int> writes{0};
    std::atomic<int> error{EIO};

   private:
    // Counts a step; false once crashed, and for the step to fail.
    bool Taken() {
      if (Crashed()) return false;
      ++steps;
      return steps != failStep;
    }
    int Failed() const {
      errno = error;
      return -1;
    }

    std::mutex mutex;
    std::map<int, std::string> pending;
  };

  CKVFileAccess* m_previous = nullptr;
  platform::HostFileCalls* m_previousCalls = nullptr;
  Faults m_faults;
};
