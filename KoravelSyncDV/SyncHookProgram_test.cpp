// The hook against the built main program running in its own process.
#include <gtest/gtest.h>

#include <chrono>

#include "SyncHook.h"
#include "platform/test_hooks.h"
#include "platform/win32.h"
#include "testing/EndToEndProgram.h"
#include "testing/KVTestSupport.h"

namespace {

const std::string kChecking = "\\My Documents\\Quillon\\Koravel\\Checking.kvd";
const std::string kSavings = "\\My Documents\\Quillon\\Koravel\\Savings.kvd";
constexpr char16_t kProfileKey[] = u"Software\\Quillon\\Koravel HandHeld\\HandHeld - Generic";

long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

class SyncHookProgramTest : public ::testing::Test {
 protected:
  // The program's first start makes its settings and its data set.
  void StartProgram() {
    program_ = std::make_unique<e2e::Koravel>();
    ASSERT_NE(program_->Pid(), 0) << "build KoravelPPC first";
    ASSERT_TRUE(program_->WaitUntilUp());
    ASSERT_TRUE(program_->WaitUntilIdle());
  }

  platform::test::ScopedDeviceRoot root_;
  std::unique_ptr<e2e::Koravel> program_;
};

TEST_F(SyncHookProgramTest, ARunningProgramSavesBeforeItAnswersWithinOneWait) {
  StartProgram();
  const ByteVector inMemory = ReadDeviceFile(kChecking);
  const ByteVector other = ReadDeviceFile(kSavings);
  ASSERT_FALSE(other.empty());
  ASSERT_NE(inMemory, other);
  ASSERT_TRUE(WriteDeviceFile(kChecking, other));

  SyncHook hook({60000, 1});
  EXPECT_EQ(hook.ProgramRunning(), 1);
  EXPECT_EQ(hook.SyncStarted(), 1);
  // The answer came only after the files were written.
  EXPECT_EQ(ReadDeviceFile(kChecking), inMemory);
  EXPECT_EQ(hook.SyncEnded(), 1);
  EXPECT_EQ(program_->Stop(), 0);
}

TEST_F(SyncHookProgramTest, WithoutTheProgramTheAnswersComeAtOnce) {
  StartProgram();
  ASSERT_EQ(program_->Stop(), 0);
  SyncHook hook({60000, 12});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(hook.ProgramRunning(), 0);
  EXPECT_EQ(hook.SyncStarted(), 1);
  EXPECT_EQ(hook.SyncEnded(), 0);
  EXPECT_LT(MillisecondsSince(start), 30000);
  // The probes left the program's mutex free: the next start is the first copy.
  StartProgram();
  EXPECT_EQ(hook.ProgramRunning(), 1);
}

TEST_F(SyncHookProgramTest, AProgramThatNeverAnswersGetsZeroAfterTheWaits) {
  StartProgram();
  program_->Pause();
  SyncHook hook({150, 3});
  EXPECT_EQ(hook.SyncStarted(), 0);
  program_->Resume();
  EXPECT_EQ(program_->Stop(), 0);
}

TEST_F(SyncHookProgramTest, TheUnlockDialogDoesNotHoldUpTheAnswer) {
  StartProgram();
  // A verifier of the wrong size counts as a password that nothing matches.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kProfileKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const BYTE damaged[39] = {1};
  ASSERT_EQ(RegSetValueExW(key, u"Password Crib", 0, REG_BINARY, damaged, sizeof damaged), ERROR_SUCCESS);
  RegCloseKey(key);
  // Lock now: the padlock of the home view's button bar.
  ASSERT_FALSE(program_->Command("tap 186 280").empty());
  ASSERT_NE(program_->Command("tree").find("STATIC \"Please enter the password:\""), std::string::npos)
      << program_->Command("tree");

  SyncHook hook({60000, 1});
  EXPECT_EQ(hook.SyncStarted(), 1);
  EXPECT_EQ(hook.SyncEnded(), 1);
  EXPECT_NE(program_->Command("tree").find("Please enter the password:"), std::string::npos);
  program_->Kill();
}

}  // namespace
