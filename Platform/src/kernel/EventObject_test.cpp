/*
 * Checks events through the public handle functions, with zero-timeout polls and with real threads
 * blocked in waits. The threads run WaitOnce on a shared Waiter, whose counters carry progress
 * back to the test. Where a test needs its threads to be waiting before it signals, it blocks in
 * WaitUntilAtLeast on the count that WaitOnce raises from inside the wait. Threads are waited for
 * before a test ends, because the Waiter lives on the test's stack.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/kernel.h"

namespace {

constexpr DWORD kLongWait = 20000;

// One Waiter can serve several threads at once, hence the atomic counters; waiting stays null in
// tests that do not depend on when a wait begins.
struct Waiter {
  HANDLE event;
  std::atomic<int>* woken;
  std::atomic<int>* waiting = nullptr;  // threads whose wait is under way
};

DWORD WaitOnce(LPVOID parameter) {
  auto* waiter = static_cast<Waiter*>(parameter);
  bool counted = false;
  // A wait looks at its condition once it has looked at its objects.
  const auto underWay = [&] {
    // The condition may be looked at more than once in a wait, so counted keeps each thread's
    // contribution at one.
    if (!counted && waiter->waiting != nullptr) {
      counted = true;
      ++*waiter->waiting;
      waiter->waiting->notify_all();
    }
    // Always false, so that the wait ends through the event or the timeout and not through the
    // condition.
    return false;
  };
  if (platform::WaitForObjectsOrCondition(1, &waiter->event, kLongWait, underWay) != WAIT_OBJECT_0) return 1;
  ++*waiter->woken;
  return 0;
}

// Sleeps until the value changes, then loads it again: with least 2, seeing 0 or 1 waits on and 2
// ends the loop.
void WaitUntilAtLeast(const std::atomic<int>& value, int least) {
  for (int seen; (seen = value.load()) < least;) value.wait(seen);
}

TEST(EventTest, InitialStateAndManualReset) {
  HANDLE manual = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_TRUE(ResetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(EventModify(manual, EVENT_SET));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  CloseHandle(manual);
}

TEST(EventTest, AutoResetReleasesOneWaitAtATime) {
  HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(automatic));
  EXPECT_TRUE(SetEvent(automatic));  // setting twice does not count twice
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
  CloseHandle(automatic);
}

TEST(EventTest, AutoResetWakesOneOfTwoWaitingThreads) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> woken{0}, waiting{0};
  Waiter waiter{event, &woken, &waiting};
  HANDLE threads[2] = {CreateThread(nullptr, 0, WaitOnce, &waiter, 0, nullptr),
                       CreateThread(nullptr, 0, WaitOnce, &waiter, 0, nullptr)};
  WaitUntilAtLeast(waiting, 2);
  SetEvent(event);
  // The result is 0 or 1 here, so 1 - first indexes the thread still waiting; the assertion guards
  // that index.
  const DWORD first = WaitForMultipleObjects(2, threads, FALSE, kLongWait);
  ASSERT_LT(first, WAIT_OBJECT_0 + 2);
  // The 200 ms give a wrongly released second thread time to end.
  EXPECT_EQ(WaitForSingleObject(threads[1 - first], 200), WAIT_TIMEOUT);
  EXPECT_EQ(woken.load(), 1);
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(threads[1 - first], kLongWait), WAIT_OBJECT_0);
  EXPECT_EQ(woken.load(), 2);
  for (HANDLE thread : threads) CloseHandle(thread);
  CloseHandle(event);
}

// No waiting count is needed: the event stays signalled, so a thread that begins its wait after
// SetEvent gets through too.
TEST(EventTest, ManualResetWakesAllWaiters) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> woken{0};
  Waiter waiter{event, &woken};
  HANDLE threads[3];
  for (auto& thread : threads) thread = CreateThread(nullptr, 0, WaitOnce, &waiter, 0, nullptr);
  SetEvent(event);
  for (HANDLE thread : threads) EXPECT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
  EXPECT_EQ(woken.load(), 3);
  for (HANDLE thread : threads) CloseHandle(thread);
  CloseHandle(event);
}

TEST(EventTest, PulseReleasesWaiterAndLeavesEventReset) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> woken{0};
  Waiter waiter{event, &woken};
  HANDLE thread = CreateThread(nullptr, 0, WaitOnce, &waiter, 0, nullptr);
  // The pulse only counts for a waiter already waiting: pulse until it wakes.
  while (WaitForSingleObject(thread, 50) == WAIT_TIMEOUT) PulseEvent(event);
  EXPECT_EQ(woken.load(), 1);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  PulseEvent(event);  // nobody waits: nothing is kept
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(thread);
  CloseHandle(event);
}

// A mutex handle is valid but is no event, and 7 is none of the functions EventModify accepts.
TEST(EventTest, RejectsWrongHandlesAndFunctions) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  EXPECT_FALSE(SetEvent(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_FALSE(EventModify(event, 7));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CloseHandle(event);
  CloseHandle(mutex);
}

}  // namespace
