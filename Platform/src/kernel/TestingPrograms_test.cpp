#include "platform/testing_programs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

namespace {

// A child that does `end` (never returns), forked from the test.
template <class End>
pid_t Child(End end) {
  const pid_t child = fork();
  if (child == 0) {
    end();
    _exit(99);
  }
  return child;
}

TEST(TestingPrograms, WaitForExitGivesTheExitCodeOrMinusOneAndLeavesNoChild) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    void (*end)();
    milliseconds timeout;
    int expected;
  };
  const Case cases[] = {
      {"exits with 3", [] { _exit(3); }, platform::test::kProcessWait, 3},
      {"ended by a signal", [] { raise(SIGKILL); }, platform::test::kProcessWait, -1},
      {"still running at the time-out", [] { pause(); }, milliseconds(0), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t child = Child(c.end);
    ASSERT_GT(child, 0);
    EXPECT_EQ(c.expected, platform::test::WaitForExit(child, c.timeout));
    // Reaped: no such process is left, not even a zombie.
    EXPECT_NE(0, kill(child, 0));
  }
}

}  // namespace
