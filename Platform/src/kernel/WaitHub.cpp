/*
 * Puts threads to sleep on a futex word and wakes them when its counter moves. A waiter reads the
 * generation, looks at its objects and then sleeps on the value it read, so a change in between
 * ends the sleep at once. Local changes are also passed on to the registered shared hubs.
 */
#include "WaitHub.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <vector>

namespace platform::detail {
namespace {

// Futex hands the atomic's address to the kernel as a plain 32-bit word.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

long Futex(std::atomic<std::uint32_t>* word, int op, std::uint32_t value, const timespec* timeout) {
  return syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), op, value, timeout, nullptr, 0);
}

struct SharedHubs {
  std::mutex mutex;
  std::vector<WaitHub*> hubs;
};

SharedHubs& Shared() {
  static SharedHubs* hubs = new SharedHubs;  // outlives every static destructor
  return *hubs;
}

}  // namespace

WaitHub::WaitHub(std::atomic<std::uint32_t>* word, bool shared) : word_(word), shared_(shared) {}

WaitHub& WaitHub::Local() {
  // Never freed, so threads can still use the hub during static destruction.
  static std::atomic<std::uint32_t>* word = new std::atomic<std::uint32_t>(0);
  static WaitHub* hub = new WaitHub(word, false);
  return *hub;
}

void WaitHub::RegisterShared(WaitHub* hub) {
  SharedHubs& s = Shared();
  std::lock_guard lock(s.mutex);
  s.hubs.push_back(hub);
}

void WaitHub::NotifyLocalChange() {
  Local().Notify();
  SharedHubs& s = Shared();
  std::lock_guard lock(s.mutex);
  for (WaitHub* hub : s.hubs) hub->Notify();
}

std::uint32_t WaitHub::Generation() const { return word_->load(std::memory_order_acquire); }

void WaitHub::Notify() {
  // The bump must precede the wake, or a woken waiter could find the old value and sleep again.
  word_->fetch_add(1, std::memory_order_acq_rel);
  Futex(word_, shared_ ? FUTEX_WAKE : FUTEX_WAKE_PRIVATE, INT_MAX, nullptr);
}

void WaitHub::WaitChange(std::uint32_t seen, int timeoutMs) const {
  timespec timeout{};
  const timespec* limit = nullptr;
  if (timeoutMs >= 0) {
    // 1500 ms becomes 1 s and 500000000 ns.
    timeout.tv_sec = timeoutMs / 1000;
    timeout.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000000L;
    limit = &timeout;
  }
  // EAGAIN (already changed), EINTR and ETIMEDOUT all mean: look again.
  Futex(word_, shared_ ? FUTEX_WAIT : FUTEX_WAIT_PRIVATE, seen, limit);
}

}  // namespace platform::detail
