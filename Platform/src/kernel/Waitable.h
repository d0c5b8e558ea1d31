// Base of every kernel object a wait function accepts: events, mutexes,
// threads and processes, local or named.
#pragma once

#include <cstdint>

#include "HandleTable.h"
#include "WaitHub.h"

namespace platform::detail {

class Waitable : public KernelObject {
 public:
  enum class Outcome { NotSignalled, Acquired, Abandoned };

  // Called once when a wait begins; the token comes back to TryAcquire.
  // Events use it to tell which pulses the waiter saw.
  virtual std::uint32_t BeginWait() { return 0; }
  // Takes the object when it is signalled (an auto-reset event resets, a
  // mutex becomes owned by the calling thread).
  virtual Outcome TryAcquire(std::uint32_t token) = 0;
  // The hub that announces this object's changes.
  virtual WaitHub& Hub() = 0;
  // Objects whose signalling can happen without a notification (a mutex
  // whose owner died) are looked at again now and then.
  virtual bool NeedsRecheck() const { return false; }
};

}  // namespace platform::detail
