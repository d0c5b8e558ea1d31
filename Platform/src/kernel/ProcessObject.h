// A child process started from a device program; signalled when it has
// ended. A reaper thread waits for the child and records its exit code.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "DeviceProgram.h"
#include "Waitable.h"
#include "platform/kernel.h"

namespace platform::detail {

class ProcessObject : public Waitable {
 public:
  explicit ProcessObject(pid_t pid);

  // Starts `program` with `arguments` as argv[1..]; the child's device root
  // is this process's. Null with `error` set when it cannot start.
  static std::shared_ptr<ProcessObject> Start(const DeviceProgram& program,
                                              const std::vector<std::u16string>& arguments,
                                              DWORD& error);

  // Finds the device program at `devicePath` and starts it.
  static std::shared_ptr<ProcessObject> Launch(const std::u16string& devicePath,
                                               const std::vector<std::u16string>& arguments,
                                               DWORD& error);

  pid_t pid() const { return pid_; }
  bool finished() const { return finished_.load(std::memory_order_acquire); }
  // The exit code once finished: the program's exit status (0-255), the
  // code given to Terminate, or 128 + the signal that ended it otherwise.
  DWORD exitCode() const { return exitCode_.load(std::memory_order_acquire); }
  // False when the process has already ended.
  bool Terminate(UINT exitCode);

  Outcome TryAcquire(std::uint32_t token) override;
  WaitHub& Hub() override { return WaitHub::Local(); }

 private:
  void Reap();

  pid_t pid_;
  std::mutex mutex_;
  std::optional<UINT> terminateCode_;
  std::atomic<bool> finished_{false};
  std::atomic<DWORD> exitCode_{STILL_ACTIVE};
};

}  // namespace platform::detail
