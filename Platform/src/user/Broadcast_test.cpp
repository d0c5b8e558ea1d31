/*
 * Starts a second process on the same device root and reaches its windows by broadcast, by lookup
 * and by direct post. The child judges what arrives, and its exit code carries the verdict back.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/headless_driver.h"
#include "platform/testing_programs.h"
#include "platform/win32.h"

extern char** environ;

namespace {

using platform::test::WaitForExit;

bool WaitForFile(const std::string& path, std::string& content) {
  // An empty or missing file fails getline, so the wait goes on until there is a line to read.
  return platform::test::WaitUntil([&] {
    std::ifstream in(path);
    return in && std::getline(in, content);
  });
}

TEST(Broadcast, ReachesEveryTopLevelWindowOfAnotherProcess) {
  platform::headless::Session session;
  std::string program = platform::test::BuiltProgram("user_Broadcast_child");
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
  // Both of the child's windows share the class, so the title picks the visible one.
  HWND remote = FindWindowW(u"ChildListener", u"Listener");
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(IsWindow(remote));
  DWORD pid = 0;
  GetWindowThreadProcessId(remote, &pid);
  EXPECT_EQ(pid, static_cast<DWORD>(child));
  EXPECT_TRUE(PostMessageW(remote, WM_APP + 1, 0, 0));
  // The child exits with 0 once it has counted two broadcast copies, one per window, and one
  // direct post; its 30-second timer makes it exit with 3 instead.
  EXPECT_EQ(WaitForExit(child), 0);
}

}  // namespace
