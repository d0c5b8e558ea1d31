// Auto- and manual-reset events, local or named (their state then lives in
// a file mapping shared with other processes).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "Waitable.h"

namespace platform::detail {

// Layout shared between processes; only lock-free atomics.
struct EventState {
  std::atomic<std::uint32_t> manualReset;
  std::atomic<std::uint32_t> signalled;
  // Each pulse increments pulseSeq; an auto-reset pulse is taken by the
  // first waiter that moves pulseTaken up to it.
  std::atomic<std::uint32_t> pulseSeq;
  std::atomic<std::uint32_t> pulseTaken;
};

class EventObject : public Waitable {
 public:
  // A local event.
  EventObject(bool manualReset, bool initialState);
  // An event whose state lives in shared memory kept alive by `owner`.
  EventObject(EventState* state, WaitHub& hub, std::shared_ptr<void> owner);

  static void InitState(EventState& state, bool manualReset, bool initialState);

  void Set();
  void Reset();
  // Releases the waiters waiting now (one of them for an auto-reset event)
  // and leaves the event not signalled.
  void Pulse();

  std::uint32_t BeginWait() override;
  Outcome TryAcquire(std::uint32_t token) override;
  WaitHub& Hub() override { return hub_; }

 private:
  void Announce();

  EventState localState_{};
  EventState* state_;
  WaitHub& hub_;
  std::shared_ptr<void> owner_;
};

}  // namespace platform::detail
