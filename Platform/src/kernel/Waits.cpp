// CloseHandle and the wait functions.
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "PseudoHandles.h"
#include "Waitable.h"
#include "platform/kernel.h"

namespace {

using platform::detail::HandleTable;
using platform::detail::WaitHub;
using platform::detail::Waitable;
using Clock = std::chrono::steady_clock;

// How often a wait looks again at objects that can change silently.
constexpr int kRecheckMs = 100;

// Which hub a wait sleeps on, and whether it must also wake up regularly to look by itself.
struct WaitPlan {
  WaitHub* hub = &WaitHub::Local();
  bool recheck = false;
};

// With local objects only, the plan keeps the local hub. One shared hub replaces it, and a second,
// different one turns on the recheck, because a thread can sleep on one hub at a time.
WaitPlan PlanWait(const std::vector<std::shared_ptr<Waitable>>& objects) {
  WaitPlan plan;
  WaitHub* shared = nullptr;
  for (const auto& object : objects) {
    if (object->NeedsRecheck()) plan.recheck = true;
    WaitHub& hub = object->Hub();
    if (!hub.shared()) continue;
    // Local changes reach every shared hub, so one shared hub covers all;
    // named objects of two device roots are looked at now and then.
    if (shared == nullptr)
      shared = &hub;
    else if (shared != &hub)
      plan.recheck = true;
  }
  if (shared != nullptr) plan.hub = shared;
  return plan;
}

// Looks at the objects, sleeps until something changes and looks again. At least one look happens
// before a time-out, so 0 milliseconds works as a poll.
DWORD WaitAny(const std::vector<std::shared_ptr<Waitable>>& objects, DWORD milliseconds) {
  std::vector<std::uint32_t> tokens;
  tokens.reserve(objects.size());
  // Each object gets one token for the whole wait, handed back at every look.
  for (const auto& object : objects) tokens.push_back(object->BeginWait());
  const WaitPlan plan = PlanWait(objects);
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    // Read before the objects are looked at: a change after the look then makes WaitChange return
    // at once, where a later read would miss it and sleep on.
    const std::uint32_t generation = plan.hub->Generation();
    // The first object that can be taken ends the wait, so the lowest index wins and the ones
    // after it are left alone.
    for (size_t i = 0; i < objects.size(); ++i) {
      switch (objects[i]->TryAcquire(tokens[i])) {
        case Waitable::Outcome::Acquired:
          return WAIT_OBJECT_0 + static_cast<DWORD>(i);
        case Waitable::Outcome::Abandoned:
          return WAIT_ABANDONED_0 + static_cast<DWORD>(i);
        case Waitable::Outcome::NotSignalled:
          break;
      }
    }
    int sleepMs = -1;
    if (milliseconds != INFINITE) {
      // Rounded up: with 0.3 ms left, rounding down would give 0 and report the time-out too
      // early.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return WAIT_TIMEOUT;
      sleepMs = static_cast<int>(left);
    }
    if (plan.recheck && (sleepMs < 0 || sleepMs > kRecheckMs)) sleepMs = kRecheckMs;
    plan.hub->WaitChange(generation, sleepMs);
  }
}

// A condition of the caller's, looked at with the objects.
class Condition : public Waitable {
 public:
  explicit Condition(const std::function<bool()>& ready) : ready_(ready) {}
  Outcome TryAcquire(std::uint32_t) override { return ready_() ? Outcome::Acquired : Outcome::NotSignalled; }
  // A condition has no hub of its own; whoever changes its result calls WakeWaiters, which reaches
  // the local hub and the shared ones.
  WaitHub& Hub() override { return WaitHub::Local(); }

 private:
  // Only a reference, valid because the wait ends before WaitForObjectsOrCondition returns.
  const std::function<bool()>& ready_;
};

bool CollectWaitables(DWORD count, const HANDLE* handles,
                      std::vector<std::shared_ptr<Waitable>>& objects) {
  for (DWORD i = 0; i < count; ++i) {
    // The shared pointer keeps the object alive through the wait. One bad handle fails the whole
    // call before any object is taken.
    auto object = HandleTable::Instance().FindAs<Waitable>(handles[i]);
    if (!object) return false;
    objects.push_back(std::move(object));
  }
  return true;
}

}  // namespace

BOOL CloseHandle(HANDLE handle) {
  // Pseudo handles succeed without touching the table.
  if (platform::detail::IsPseudoHandle(handle)) return TRUE;
  if (handle == nullptr || !HandleTable::Instance().Remove(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

namespace platform {

DWORD WaitForObjectsOrCondition(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                const std::function<bool()>& ready) {
  // No handles at all is allowed here; the wait is then for the condition alone.
  if (count > MAXIMUM_WAIT_OBJECTS || (count > 0 && handles == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<Waitable>> objects;
  if (!CollectWaitables(count, handles, objects)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  // Added last, so a signalled object wins over a condition that is met too. The condition reports
  // WAIT_OBJECT_0 + count.
  objects.push_back(std::make_shared<Condition>(ready));
  return WaitAny(objects, milliseconds);
}

void WakeWaiters() { WaitHub::NotifyLocalChange(); }

}  // namespace platform

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // Refused even for a single handle.
  if (waitAll) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<Waitable>> objects;
  if (!CollectWaitables(count, handles, objects)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return WaitAny(objects, milliseconds);
}
