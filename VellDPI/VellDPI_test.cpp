/*
 * Runs the probe program on several simulated screens and compares its exit code with the
 * resolution that a window's device context reports in this process. The screen reaches the child
 * through its environment and the local session through its options, so both sides must be given
 * the same string.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/headless_driver.h"
#include "platform/testing_programs.h"
#include "platform/win32.h"

extern char** environ;

namespace {

std::string Program() { return platform::test::BuiltProgram("VellDPI"); }

// Runs the probe with KORAVEL_SCREEN set to `screen`; its exit code.
int RunProbe(const std::string& screen) {
  std::vector<std::string> variables;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("KORAVEL_SCREEN=", 0) != 0) variables.emplace_back(*e);
  variables.push_back("KORAVEL_SCREEN=" + screen);
  // These pointers refer into the strings of variables, so that vector must be complete first: a
  // later push_back could move them. The list ends with a null pointer, as posix_spawn requires.
  std::vector<char*> env;
  for (auto& v : variables) env.push_back(v.data());
  env.push_back(nullptr);
  std::string program = Program();
  char* args[] = {program.data(), nullptr};
  pid_t pid = 0;
  // A failed start returns -1, which matches no expected resolution.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args, env.data()) != 0) return -1;
  return platform::test::WaitForExit(pid);
}

// What a program's window context reports on that screen.
int WindowDpi(const std::string& screen) {
  platform::headless::SessionOptions options;
  options.screen = screen;
  platform::headless::Session session(options);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"DpiProbe";
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, u"DpiProbe", u"", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  HDC dc = GetDC(w);
  int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(w, dc);
  // The window goes first, since a class cannot be unregistered while a window of it exists; each
  // call registers the class anew.
  DestroyWindow(w);
  UnregisterClassW(u"DpiProbe", nullptr);
  return dpi;
}

TEST(VellDPI, ExitCodeIsTheScreensHorizontalDpiAsWindowsSeeIt) {
  ASSERT_EQ(access(Program().c_str(), X_OK), 0) << "build " << Program();
  for (const char* screen : {"240x320@96", "480x640@192", "240x240@96", "480x480@192"}) {
    int probe = RunProbe(screen);
    EXPECT_EQ(probe, WindowDpi(screen)) << screen;
  }
  // Fixed numbers catch the case where probe and window agree on a wrong value.
  EXPECT_EQ(RunProbe("240x320@96"), 96);
  EXPECT_EQ(RunProbe("480x640@192"), 192);
}

}  // namespace
