/*
 * Exercises CloseHandle and the wait functions with real events, mutexes and threads. Where a test
 * needs another thread to act during a wait, the wait's condition sets an event on its first look,
 * and the helper thread holds back until that event is set. This fixes the order without sleeps.
 * The other tests poll with a zero time-out or use short waits that are meant to expire.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>

#include "platform/kernel.h"

namespace {

// Upper bound in milliseconds for waits that should succeed, so a lost wake-up fails the test and
// does not hang it.
constexpr DWORD kLongWait = 20000;

// Sets `event` once `after` is set.
struct SetWhen {
  HANDLE after;
  HANDLE event;
};

// Thread function; the exit code 1 means that `after` did not come in time and `event` was left
// alone.
DWORD SetEventWhen(LPVOID parameter) {
  const auto* order = static_cast<SetWhen*>(parameter);
  if (WaitForSingleObject(order->after, kLongWait) != WAIT_OBJECT_0) return 1;
  SetEvent(order->event);
  return 0;
}

// A condition that sets `event` when first looked at: the wait asking it
// is under way.
std::function<bool()> SetOnFirstLook(HANDLE event) {
  // The flag lives inside the function object, so it lasts from one look to the next. The result
  // stays false, so this condition never ends a wait itself.
  return [event, looked = false]() mutable {
    if (!looked) SetEvent(event);
    looked = true;
    return false;
  };
}

TEST(CloseHandleTest, ClosesOnceAndRejectsUnknownHandles) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_TRUE(CloseHandle(event));
  SetLastError(0);
  // The first close removed the handle, so the second finds nothing.
  EXPECT_FALSE(CloseHandle(event));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(0x1234)));
}

TEST(CloseHandleTest, IgnoresPseudoHandles) {
  EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
  EXPECT_TRUE(CloseHandle(GetCurrentThread()));
}

TEST(WaitTest, RejectsBadArguments) {
  HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  // The first event is signalled, yet the unknown second handle must fail the call.
  HANDLE handles[2] = {event, reinterpret_cast<HANDLE>(0x4321)};
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForMultipleObjects(0, handles, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, handles, FALSE, 0), WAIT_FAILED);
  // Waiting for all is refused even with one valid, signalled handle.
  EXPECT_EQ(WaitForMultipleObjects(1, handles, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  CloseHandle(event);
}

TEST(WaitTest, TimesOutOnUnsignalledObjects) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(event, 100), WAIT_TIMEOUT);
  // Guards the rounding of the remaining time: the wait must not end early.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  CloseHandle(event);
}

TEST(WaitTest, ReturnsLowestSignalledIndex) {
  HANDLE events[4];
  // Manual-reset events, so a successful wait leaves them set and the next check sees the same
  // state.
  for (auto& event : events) event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Set in the reverse order to show that the index decides, not the time of signalling.
  SetEvent(events[3]);
  SetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(4, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  ResetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(4, events, FALSE, 0), WAIT_OBJECT_0 + 3);
  for (auto& event : events) CloseHandle(event);
}

TEST(WaitTest, WakesWhenAnotherThreadSignals) {
  HANDLE events[2] = {CreateEventW(nullptr, FALSE, FALSE, nullptr), CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  HANDLE waiting = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // `order` is read by the thread through a pointer, so it must live until the thread has been
  // waited for.
  SetWhen order{waiting, events[1]};
  HANDLE thread = CreateThread(nullptr, 0, SetEventWhen, &order, 0, nullptr);
  // The thread signals the second event only after this wait has looked at its objects once, so
  // the result has to come from a later look.
  EXPECT_EQ(platform::WaitForObjectsOrCondition(2, events, kLongWait, SetOnFirstLook(waiting)), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
  CloseHandle(thread);
  CloseHandle(waiting);
  for (auto& event : events) CloseHandle(event);
}

TEST(WaitTest, MixesKindsOfObjects) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetWhen order{go, event};
  HANDLE thread = CreateThread(nullptr, 0, SetEventWhen, &order, 0, nullptr);
  HANDLE handles[3] = {thread, event, mutex};
  // The free mutex is taken although it comes last: the others are not signalled yet.
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, kLongWait), WAIT_OBJECT_0 + 2);
  // Only now may the thread set `event` and end.
  SetEvent(go);
  // Succeeds because the wait above made this thread the owner.
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(event, kLongWait), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
  // The ended thread, the manual-reset event and the free mutex are all signalled now, so the
  // lowest index is returned.
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0);
  for (HANDLE handle : handles) CloseHandle(handle);
  CloseHandle(go);
}

std::atomic<bool> conditionMet{false};

// Meets the condition once the event `waiting` is set.
DWORD MeetCondition(LPVOID waiting) {
  if (WaitForSingleObject(static_cast<HANDLE>(waiting), kLongWait) != WAIT_OBJECT_0) return 1;
  // Stored before the wake-up, so that the woken waiter finds it true.
  conditionMet = true;
  platform::WakeWaiters();
  return 0;
}

TEST(WaitTest, ConditionEndsTheWaitAfterTheObjects) {
  conditionMet = false;
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  auto ready = [] { return conditionMet.load(); };
  // The condition is still false and the event unset, so the 50 ms run out.
  EXPECT_EQ(platform::WaitForObjectsOrCondition(1, &event, 50, ready), WAIT_TIMEOUT);
  HANDLE waiting = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, MeetCondition, waiting, 0, nullptr);
  // Held in one object and captured by reference below, so every look shares the same first-look
  // flag.
  const std::function<bool()> setWhenWaiting = SetOnFirstLook(waiting);
  // Met only after the wait looked at it once: WakeWaiters ends the wait.
  const auto readyOnceWaiting = [&] { return setWhenWaiting() || ready(); };
  // One object is passed, so the condition has index 1.
  EXPECT_EQ(platform::WaitForObjectsOrCondition(1, &event, kLongWait, readyOnceWaiting), WAIT_OBJECT_0 + 1);
  // Without objects the condition itself has index 0.
  EXPECT_EQ(platform::WaitForObjectsOrCondition(0, nullptr, 0, ready), WAIT_OBJECT_0);
  SetEvent(event);  // a signalled object comes first
  EXPECT_EQ(platform::WaitForObjectsOrCondition(1, &event, 0, ready), WAIT_OBJECT_0);
  WaitForSingleObject(thread, kLongWait);
  CloseHandle(thread);
  CloseHandle(waiting);
  CloseHandle(event);
}

}  // namespace
