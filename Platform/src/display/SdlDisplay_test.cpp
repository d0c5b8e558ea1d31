/*
 * Spawns the child program with SDL's dummy video driver, so that no real display is needed, and
 * expects exit code 0, its sign that SDL was in use.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/headless_driver.h"
#include "platform/testing_programs.h"

extern char** environ;

namespace {

TEST(SdlDisplay, StartsPresentsAndRunsWithTheDummyVideoDriver) {
  platform::headless::Session session;  // only for its device root
  std::string program = platform::test::BuiltProgram("display_SdlDisplay_child");
  ASSERT_EQ(access(program.c_str(), X_OK), 0) << "build " << program;
  std::vector<std::string> variables;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    // Inherited settings are left out, since with a name present twice it is unclear which value
    // the child would read.
    if (v.rfind("KORAVEL_DISPLAY=", 0) != 0 && v.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
        v.rfind("KORAVEL_DEVICE_ROOT=", 0) != 0)
      variables.push_back(v);
  }
  variables.push_back("KORAVEL_DISPLAY=sdl");
  variables.push_back("SDL_VIDEODRIVER=dummy");
  variables.push_back("KORAVEL_DEVICE_ROOT=" + session.deviceRoot());
  std::vector<char*> env;
  // These pointers refer into variables, which must not change from here on.
  for (auto& v : variables) env.push_back(v.data());
  env.push_back(nullptr);
  char* args[] = {program.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, args, env.data()), 0);
  EXPECT_EQ(platform::test::WaitForExit(pid), 0);
}

}  // namespace
