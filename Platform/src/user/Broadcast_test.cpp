#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/testing.h"
#include "platform/win32.h"

extern char** environ;

namespace {

std::string ChildProgram() {
  const char* bin = std::getenv("KORAVEL_BIN_DIR");
  if (bin) return std::string(bin) + "/user_Broadcast_child";
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
  return path.substr(0, path.rfind('/')) + "/user_Broadcast_child";
}

bool WaitForFile(const std::string& path, std::string& content) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(path);
    if (in && std::getline(in, content)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int WaitForExit(pid_t pid) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -2;
}

TEST(Broadcast, ReachesEveryTopLevelWindowOfAnotherProcess) {
  platform::testing::Session session;
  std::string program = ChildProgram();
  ASSERT_EQ(access(program.c_str(), X_OK), 0) << "build " << program;
  std::string root = session.deviceRoot();
  char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(root.c_str()), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, args, environ), 0);

  std::string childNumber;
  ASSERT_TRUE(WaitForFile(root + "/child-ready", childNumber));
  // The same name gives the same number in both processes.
  UINT ping = RegisterWindowMessageW(u"ui_test_ping");
  EXPECT_EQ(std::to_string(ping), childNumber);

  // This process has no window at all.
  EXPECT_TRUE(PostMessageW(HWND_BROADCAST, ping, 11, 22));
  HWND remote = FindWindowW(u"ChildListener", u"Listener");
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(IsWindow(remote));
  DWORD pid = 0;
  GetWindowThreadProcessId(remote, &pid);
  EXPECT_EQ(pid, static_cast<DWORD>(child));
  EXPECT_TRUE(PostMessageW(remote, WM_APP + 1, 0, 0));
  EXPECT_EQ(WaitForExit(child), 0);
}

}  // namespace
