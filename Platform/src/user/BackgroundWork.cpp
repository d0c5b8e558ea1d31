/*
 * Counts the BackgroundWork objects under construction or alive, so that the idle check can tell
 * whether work outside the queues still runs.
 */
#include "platform/background_work.h"

#include <atomic>

#include "user/Dispatch.h"

namespace platform {
namespace {

std::atomic<int>& Running() {
  static std::atomic<int> running{0};
  return running;
}

}  // namespace

BackgroundWork::BackgroundWork() { ++Running(); }

BackgroundWork::~BackgroundWork() { --Running(); }

namespace user {
bool BackgroundWorkRuns() { return Running().load() > 0; }
}  // namespace user

}  // namespace platform
