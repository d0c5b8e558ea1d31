#include "user/FatalSignalLog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/headless_driver.h"
#include "platform/testing_programs.h"

extern char** environ;

namespace {

using platform::test::WaitUntil;

struct Ended {
  int signal = 0;  // the signal that ended the child, 0 for an exit
  std::string log;
  bool socketLeft = true;
};

// The child on the session's device root, its standard error into a file,
// ended by `signal` once ready, or by itself in `mode` "fault" or "overflow".
Ended RunChild(const std::string& root, int signal, std::string mode = "wait") {
  Ended ended;
  const std::string program = platform::test::BuiltProgram("user_FatalSignalLog_child");
  const std::string log = root + "/child.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(root.c_str()), mode.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(0, spawned) << "build " << program;
  if (spawned != 0) return ended;
  const std::string socket = root + "/run/ui-" + std::to_string(child) + ".sock";
  int status = 0;
  bool reaped = false;
  auto reap = [&] { reaped = reaped || waitpid(child, &status, WNOHANG) == child; };
  WaitUntil([&] {
    reap();
    return reaped || std::filesystem::exists(root + "/child-ready");
  });
  const bool ready = std::filesystem::exists(root + "/child-ready");
  EXPECT_TRUE(ready);
  if (ready && mode == "wait" && !reaped) {
    EXPECT_TRUE(std::filesystem::exists(socket));
    kill(child, signal);
  }
  platform::test::ChildEnd end{reaped, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
  if (!reaped) end = platform::test::ReapChild(child);
  EXPECT_TRUE(end.reaped);
  ended.signal = end.signal;
  ended.log = platform::test::FileText(log);
  ended.socketLeft = std::filesystem::exists(socket);
  std::filesystem::remove(root + "/child-ready");
  return ended;
}

// A program ended by a signal says so in its log and takes its control
// socket with it; it still ends by that signal, for whoever waits for it.
TEST(FatalSignalLog, AProgramEndedByASignalLeavesALineAndNoSocket) {
  platform::headless::Session session;
  struct Case {
    int signal;
    const char* line;
    const char* mode = "wait";
  } const cases[] = {
      {SIGHUP, "signal-child: ended by signal 1 (SIGHUP)\n"},
      {SIGABRT, "signal-child: ended by signal 6 (SIGABRT)\n"},
      {SIGUSR1, "signal-child: ended by signal 10 (SIGUSR1)\n"},
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer reports faults itself
      {SIGSEGV, "signal-child: ended by signal 11 (SIGSEGV)\n"},
      {SIGSEGV, "signal-child: ended by signal 11 (SIGSEGV)\n", "fault"},
      {SIGSEGV, "signal-child: ended by signal 11 (SIGSEGV)\n", "overflow"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.line);
    Ended ended = RunChild(session.deviceRoot(), c.signal, c.mode);
    EXPECT_EQ(c.signal, ended.signal);
    EXPECT_EQ(c.line, ended.log);
    EXPECT_FALSE(ended.socketLeft);
  }
}

TEST(FatalSignalLog, TheLineNamesTheProgramAndTheSignal) {
  char line[platform::user::FatalSignalLog::kLineSize];
  int length = platform::user::FatalSignalLog::FormatLine("KoravelPPC", SIGBUS, line);
  EXPECT_EQ("KoravelPPC: ended by signal 7 (SIGBUS)\n", std::string(line, static_cast<size_t>(length)));
  const std::string longName(200, 'x');
  length = platform::user::FatalSignalLog::FormatLine(longName.c_str(), SIGSEGV, line);
  EXPECT_EQ(platform::user::FatalSignalLog::kLineSize, length);
  EXPECT_EQ('\n', line[length - 1]);
}

}  // namespace
