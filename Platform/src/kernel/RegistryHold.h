// Another connection holding the registry database, as this process met it:
// waited for once, then only tried briefly, until a call gets through.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace platform::detail {

class RegistryHold {
 public:
  enum class Access { kRead, kWrite };
  // Long enough for another process's commit to end.
  static constexpr std::chrono::milliseconds kTryTime{100};

  // The hold of the database `file` as this process meets it; its
  // connections, and those made again after a failed open, share it.
  static std::shared_ptr<RegistryHold> Of(const std::string& file);

  // How long a wait for `access` may last: `fullWait`, or kTryTime while
  // the hold that a wait ran out on goes on.
  std::chrono::milliseconds WaitLimit(Access access, std::chrono::milliseconds fullWait) const;
  // A wait for `access` ran out. A held read holds writes too.
  void WaitRanOut(Access access);
  // `access` was had: that hold has ended. A write had frees reads too.
  void Had(Access access);

 private:
  mutable std::mutex mutex_;
  bool readHeld_ = false;
  bool writeHeld_ = false;
};

}  // namespace platform::detail
