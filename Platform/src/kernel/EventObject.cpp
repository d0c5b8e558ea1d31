/*
 * Implements events whose state is either held in the object or supplied from outside with a hub
 * and an owner. A waiter takes a token from BeginWait and passes it to TryAcquire, which compares
 * it with the pulse count to tell pulses sent during the wait from older ones. Set and Pulse
 * change the state first and announce afterwards, so a woken waiter finds the change.
 */
#include "EventObject.h"

#include "platform/kernel.h"

namespace platform::detail {

EventObject::EventObject(bool manualReset, bool initialState)
    : state_(&localState_), hub_(WaitHub::Local()) {
  InitState(localState_, manualReset, initialState);
}

EventObject::EventObject(EventState* state, WaitHub& hub, std::shared_ptr<void> owner)
    : state_(state), hub_(hub), owner_(std::move(owner)) {}

void EventObject::InitState(EventState& state, bool manualReset, bool initialState) {
  state.manualReset.store(manualReset ? 1 : 0);
  state.signalled.store(initialState ? 1 : 0);
  state.pulseSeq.store(0);
  state.pulseTaken.store(0);
}

void EventObject::Announce() {
  if (hub_.shared())
    hub_.Notify();
  else
    WaitHub::NotifyLocalChange();
}

void EventObject::Set() {
  state_->signalled.store(1, std::memory_order_release);
  Announce();
}

void EventObject::Reset() { state_->signalled.store(0, std::memory_order_release); }

void EventObject::Pulse() {
  // A pulse leaves the event unsignalled; waiters notice it by the raised count alone.
  state_->signalled.store(0, std::memory_order_release);
  state_->pulseSeq.fetch_add(1, std::memory_order_acq_rel);
  Announce();
}

std::uint32_t EventObject::BeginWait() { return state_->pulseSeq.load(std::memory_order_acquire); }

Waitable::Outcome EventObject::TryAcquire(std::uint32_t token) {
  const bool manual = state_->manualReset.load(std::memory_order_relaxed) != 0;
  if (manual) {
    if (state_->signalled.load(std::memory_order_acquire) != 0) return Outcome::Acquired;
  } else {
    std::uint32_t expected = 1;
    // Swapping 1 for 0 in one step lets a single waiter through for each signalled state.
    if (state_->signalled.compare_exchange_strong(expected, 0, std::memory_order_acq_rel))
      return Outcome::Acquired;
  }
  const std::uint32_t pulse = state_->pulseSeq.load(std::memory_order_acquire);
  if (pulse == token) return Outcome::NotSignalled;
  if (manual) return Outcome::Acquired;
  // Auto-reset: only one waiter takes each pulse, and only a pulse newer
  // than the start of its wait.
  std::uint32_t taken = state_->pulseTaken.load(std::memory_order_acquire);
  // The signed differences keep the order right when the count wraps: 0 after 0xFFFFFFFF still
  // gives 1. A failed exchange reloads `taken`, so the loop ends once another waiter has claimed
  // this pulse.
  while (static_cast<std::int32_t>(pulse - taken) > 0 && static_cast<std::int32_t>(pulse - token) > 0) {
    if (state_->pulseTaken.compare_exchange_weak(taken, pulse, std::memory_order_acq_rel))
      return Outcome::Acquired;
  }
  return Outcome::NotSignalled;
}

}  // namespace platform::detail
