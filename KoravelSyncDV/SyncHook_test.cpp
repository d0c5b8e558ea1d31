#include "SyncHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "StandInProgram.h"
#include "platform/test_hooks.h"
#include "platform/win32.h"

namespace {

constexpr const char16_t* kMainProgramMutex = u"Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE}";

class SyncHookTest : public ::testing::Test {
 protected:
  platform::test::ScopedDeviceRoot root_;
};

TEST_F(SyncHookTest, WithoutTheMainProgramNothingIsAskedAndTheMutexIsLeftFree) {
  SyncHook hook({60000, 12});
  EXPECT_EQ(hook.ProgramRunning(), 0);
  EXPECT_EQ(hook.SyncStarted(), 1);
  EXPECT_EQ(hook.SyncEnded(), 0);
  // A main program starting afterwards is the first instance.
  HANDLE mutex = CreateMutexW(nullptr, TRUE, kMainProgramMutex);
  ASSERT_NE(mutex, nullptr);
  // CreateMutexW succeeds for an existing mutex too; only the last error tells a first instance
  // from a second.
  EXPECT_EQ(GetLastError(), 0u);
  CloseHandle(mutex);
}

TEST_F(SyncHookTest, AMainProgramStartingDuringProbesIsTheFirstInstance) {
  int secondCopies = 0;
  // Repeated because a clash would depend on timing: the mutex has to be created just while a
  // probe is under way.
  for (int start = 0; start < 100; ++start) {
    std::atomic<bool> probing{true};
    std::atomic<int> probes{0};
    std::thread prober([&] {
      SyncHook hook({60000, 12});
      while (probing) {
        hook.ProgramRunning();
        ++probes;
      }
    });
    while (probes < 3) std::this_thread::yield();
    HANDLE mutex = CreateMutexW(nullptr, TRUE, kMainProgramMutex);
    ASSERT_NE(mutex, nullptr);
    if (GetLastError() == ERROR_ALREADY_EXISTS) ++secondCopies;
    probing = false;
    prober.join();
    ReleaseMutex(mutex);
    // With the prober joined, this closes the last handle, so the next round starts without a
    // mutex.
    CloseHandle(mutex);
  }
  EXPECT_EQ(secondCopies, 0);
}

TEST_F(SyncHookTest, TheMainProgramSavesBeforeItSetsTheEvent) {
  StandInProgram standIn(root_.path(), "answer");
  ASSERT_TRUE(standIn.started());
  // One long wait: the answer must come within it.
  SyncHook hook({60000, 1});
  EXPECT_EQ(hook.ProgramRunning(), 1);
  EXPECT_EQ(hook.SyncStarted(), 1);
  EXPECT_TRUE(standIn.DataFileWritten());
  // A match at position 0 means the log begins with this line, so the save came before the event
  // was set.
  EXPECT_EQ(standIn.Log().rfind("saved\n", 0), 0u);
  EXPECT_TRUE(standIn.WaitForLog("event-set"));
  EXPECT_EQ(hook.SyncEnded(), 1);
  EXPECT_TRUE(standIn.WaitForLog("reload"));
  EXPECT_EQ(standIn.Stop(), 0);
}

TEST_F(SyncHookTest, AMainProgramThatNeverAnswersGetsZeroAfterTheWaits) {
  StandInProgram standIn(root_.path(), "silent");
  ASSERT_TRUE(standIn.started());
  // Three waits of 100 ms run out after about 300 ms, and the mutex is still held after each, so
  // the answer is 0.
  SyncHook hook({100, 3});
  EXPECT_EQ(hook.SyncStarted(), 0);
  EXPECT_TRUE(standIn.WaitForLog("start-unanswered"));
  EXPECT_FALSE(standIn.DataFileWritten());
}

TEST_F(SyncHookTest, AMainProgramEndingDuringTheWaitCountsAsSaved) {
  StandInProgram standIn(root_.path(), "exit-on-start");
  ASSERT_TRUE(standIn.started());
  // Far more waits than the stand-in needs to end: the loop stops early.
  SyncHook hook({200, 1000});
  // After each 200 ms wait without the event the hook looks for the mutex; once it is gone the
  // answer is 1.
  EXPECT_EQ(hook.SyncStarted(), 1);
  EXPECT_TRUE(standIn.WaitForLog("leaving"));
  EXPECT_EQ(hook.ProgramRunning(), 0);
}

TEST_F(SyncHookTest, AnEndWithoutAServedStartIsIgnoredByTheMainProgram) {
  StandInProgram standIn(root_.path(), "answer");
  ASSERT_TRUE(standIn.started());
  SyncHook hook({60000, 1});
  EXPECT_EQ(hook.SyncEnded(), 1);
  EXPECT_TRUE(standIn.WaitForLog("end-ignored"));
  EXPECT_EQ(standIn.Log().find("reload"), std::string::npos);
}

}  // namespace
