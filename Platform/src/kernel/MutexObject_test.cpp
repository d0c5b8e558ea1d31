/*
 * Checks mutex ownership through the public calls, with helper threads acting as rivals of the
 * test's own thread. Each helper receives the mutex handle as its parameter and returns its
 * finding as the thread's exit code, which RunToEnd collects.
 */
#include <gtest/gtest.h>

#include "platform/kernel.h"

namespace {

// Milliseconds: long enough for a slow machine, yet a lost wake-up ends in a failure instead of a
// hang.
constexpr DWORD kLongWait = 20000;

DWORD TryTake(LPVOID mutex) { return WaitForSingleObject(static_cast<HANDLE>(mutex), 0); }

// The exit code tells the failures apart: 1 when the mutex was not obtained, 2 when the release
// was refused.
DWORD TakeAndRelease(LPVOID mutex) {
  if (WaitForSingleObject(static_cast<HANDLE>(mutex), kLongWait) != WAIT_OBJECT_0) return 1;
  return ReleaseMutex(static_cast<HANDLE>(mutex)) ? 0 : 2;
}

// Ends while still owning the mutex, which is what leaves it abandoned.
DWORD TakeAndEnd(LPVOID mutex) { return WaitForSingleObject(static_cast<HANDLE>(mutex), kLongWait); }

DWORD ReleaseForeign(LPVOID mutex) {
  if (ReleaseMutex(static_cast<HANDLE>(mutex))) return 1;
  return GetLastError();
}

// Waits for the thread to end before reading its code, so whatever the thread did to the mutex is
// complete on return.
DWORD RunToEnd(LPTHREAD_START_ROUTINE routine, HANDLE mutex) {
  HANDLE thread = CreateThread(nullptr, 0, routine, mutex, 0, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  return code;
}

TEST(MutexTest, OwnershipIsRecursiveAndPerThread) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
  ASSERT_NE(mutex, nullptr);
  // Creation with ownership counts as the first level and this wait as the second, so two releases
  // are needed before another thread can take the mutex.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // owner takes it again
  EXPECT_EQ(RunToEnd(TryTake, mutex), WAIT_TIMEOUT);
  EXPECT_EQ(RunToEnd(ReleaseForeign, mutex), static_cast<DWORD>(ERROR_NOT_OWNER));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(RunToEnd(TryTake, mutex), WAIT_TIMEOUT);  // still owned once
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  EXPECT_EQ(RunToEnd(TakeAndRelease, mutex), 0u);
  CloseHandle(mutex);
}

TEST(MutexTest, WaiterGetsMutexWhenOwnerReleases) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, TakeAndRelease, mutex, 0, nullptr);
  // The timeout shows that the thread is still blocked, so its later success must come from the
  // release.
  EXPECT_EQ(WaitForSingleObject(thread, 100), WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
  DWORD code = 99;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 0u);
  CloseHandle(thread);
  CloseHandle(mutex);
}

TEST(MutexTest, MutexOfEndedThreadIsAbandoned) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  EXPECT_EQ(RunToEnd(TakeAndEnd, mutex), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(mutex, kLongWait), WAIT_ABANDONED_0);
  // The abandoned mutex now belongs to this thread.
  EXPECT_TRUE(ReleaseMutex(mutex));
  // Plain success here shows that abandonment is reported once and not again after a release.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

TEST(MutexTest, ReleaseOfOtherObjectsFails) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_FALSE(ReleaseMutex(event));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(event);
}

}  // namespace
