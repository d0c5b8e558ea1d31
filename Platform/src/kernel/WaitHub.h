// A change counter that waiting threads sleep on. Every state change of a
// waitable object bumps the counter of its hub and wakes the sleepers, who
// then look at their objects again.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform::detail {

class WaitHub {
 public:
  // `word` lives in private memory (local hub) or in a mapping shared by
  // several processes (the hub of a device root's named objects).
  WaitHub(std::atomic<std::uint32_t>* word, bool shared);
  WaitHub(const WaitHub&) = delete;
  WaitHub& operator=(const WaitHub&) = delete;

  // The hub of objects that live in this process only.
  static WaitHub& Local();
  // Shared hubs also hear the changes of local objects, so that one wait
  // can mix local and named objects. Registered hubs must live for ever.
  static void RegisterShared(WaitHub* hub);
  // Announces a change of a local object to every hub of the process.
  static void NotifyLocalChange();

  std::uint32_t Generation() const;
  void Notify();
  // Sleeps until the counter differs from `seen`, a wake-up, or the time-out
  // (milliseconds; negative waits without limit). May return early.
  void WaitChange(std::uint32_t seen, int timeoutMs) const;
  bool shared() const { return shared_; }

 private:
  std::atomic<std::uint32_t>* word_;
  bool shared_;
};

}  // namespace platform::detail
