// The whole program in-process, with a real second start beside it.
#include "shell/KVProgram.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/testing.h"
#include "platform/win32.h"
#include "shell/CKVMainController.h"

namespace {

bool WaitFor(const std::atomic<bool>& flag) {
  for (int i = 0; i < 600 && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return flag;
}

TEST(Program, RunsWithoutViewUntilClosedAndASecondStartEndsAtOnce) {
  platform::testing::Session session;
  std::atomic<bool> started{false};
  std::atomic<bool> ended{false};
  std::thread program([&] {
    started = true;
    KVProgram::KoravelMain(GetModuleHandleW(nullptr));
    ended = true;
  });
  ASSERT_TRUE(WaitFor(started));
  HANDLE mutex = nullptr;
  for (int i = 0; i < 600; ++i) {
    if (CKVMainController::GetInstance().GetWindow() != nullptr) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_NE(nullptr, CKVMainController::GetInstance().GetWindow());
  // No view exists yet: the home view's id creates nothing.
  EXPECT_EQ(nullptr, CKVMainController::GetInstance().GetCurrentViewWindow());

  const char* bin = std::getenv("KORAVEL_BIN_DIR");
  if (bin != nullptr) {
    std::string command = "KORAVEL_DEVICE_ROOT='" + session.deviceRoot() + "' '" +
                          std::string(bin) + "/KoravelPPC'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
  }
  EXPECT_FALSE(ended);
  KVProgram::RequestClose();
  program.join();
  EXPECT_TRUE(ended);
  // The mutex is released at exit: a new instance could start.
  mutex = CreateMutexW(nullptr, TRUE, u"Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE}");
  EXPECT_NE(ERROR_ALREADY_EXISTS, GetLastError());
  CloseHandle(mutex);
}

}  // namespace
