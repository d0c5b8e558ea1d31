/*
 * Starts real threads and checks their exit codes, ids, suspended start and handles. Most of the
 * thread tests share WaitForGo, which records its id in a Gate and then waits for the gate's
 * event, so the test decides when the thread may end. The last test compares the ids with the
 * host's, also in a forked child.
 */
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "platform/kernel.h"

namespace {

constexpr DWORD kLongWait = 20000;

// Shared by the test and its thread; seenId is atomic because the test may read it while the
// thread runs, and 0 means that the routine has not started.
struct Gate {
  HANDLE go;
  std::atomic<DWORD> seenId{0};
};

DWORD WaitForGo(LPVOID parameter) {
  auto* gate = static_cast<Gate*>(parameter);
  gate->seenId = GetCurrentThreadId();
  // The wait is bounded so that a thread whose event never comes still ends.
  WaitForSingleObject(gate->go, kLongWait);
  return 42;
}

TEST(ThreadTest, ExitCodeIsStillActiveUntilTheThreadEnds) {
  Gate gate{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, WaitForGo, &gate, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
  SetEvent(gate.go);
  EXPECT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(gate.seenId.load(), id);
  CloseHandle(thread);
  CloseHandle(gate.go);
}

TEST(ThreadTest, SuspendedThreadStartsAtResume) {
  // The event is set from the start, so only the suspension can hold this thread back.
  Gate gate{CreateEventW(nullptr, TRUE, TRUE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 64 * 1024, WaitForGo, &gate, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 100), WAIT_TIMEOUT);
  EXPECT_EQ(gate.seenId.load(), 0u);
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
  EXPECT_EQ(ResumeThread(thread), 0u);
  CloseHandle(thread);
  CloseHandle(gate.go);
}

TEST(ThreadTest, HandleCanCloseWhileTheThreadRuns) {
  // The handle is closed early, which leaves nothing to wait on for the thread's end; a local gate
  // could be gone while the thread still uses it.
  static Gate gate{CreateEventW(nullptr, TRUE, FALSE, nullptr)};  // outlives the thread
  HANDLE thread = CreateThread(nullptr, 0, WaitForGo, &gate, 0, nullptr);
  EXPECT_TRUE(CloseHandle(thread));
  SetEvent(gate.go);
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(ThreadTest, CurrentThreadPseudoHandle) {
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(GetCurrentThread(), &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The ids are kept once known: a child made by fork must still see its own.
TEST(ThreadTest, IdsAreTheSystemsOwnInTheThreadAndInAForkedChild) {
  // The first calls here make the ids known before the fork, so a child that kept its parent's
  // values would be caught.
  const DWORD process = GetCurrentProcessId();
  const DWORD thread = GetCurrentThreadId();
  EXPECT_EQ(process, static_cast<DWORD>(getpid()));
  EXPECT_EQ(thread, static_cast<DWORD>(syscall(SYS_gettid)));
  EXPECT_EQ(GetCurrentThreadId(), thread);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool own = GetCurrentProcessId() == static_cast<DWORD>(getpid()) &&
                     GetCurrentThreadId() == static_cast<DWORD>(syscall(SYS_gettid)) &&
                     GetCurrentProcessId() != process && GetCurrentThreadId() != thread;
    // The child reports through its exit code, as a failed expectation in its copy of the process
    // would not reach the parent. _exit keeps it from running the rest of the tests.
    _exit(own ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child saw its parent's ids";
  EXPECT_EQ(GetCurrentProcessId(), process);
}

}  // namespace
