// For tests that run other processes: where the build's programs are,
// waiting for a condition another process brings about, and waiting for a
// child to end. Not for application code.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace platform::test {

// How long a test waits for another process before it gives up.
inline constexpr std::chrono::milliseconds kProcessWait = std::chrono::seconds(60);

// Folder of the built programs: $KORAVEL_BIN_DIR, else the test program's own.
inline std::string BuiltProgramFolder() {
  if (const char* bin = std::getenv("KORAVEL_BIN_DIR"); bin != nullptr && bin[0] != 0) return bin;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// The built program `name` beside the test program, e.g. "KoravelPPC".
inline std::string BuiltProgram(const std::string& name) { return BuiltProgramFolder() + "/" + name; }

// Links the built `program` as "<root>/<folder>/<name>"; false when the
// program was not built.
inline bool LinkProgram(const std::string& root, const std::string& folder, const std::string& name,
                        const std::string& program) {
  const std::filesystem::path target = BuiltProgram(program);
  if (!std::filesystem::exists(target)) return false;
  const std::filesystem::path place = std::filesystem::path(root) / folder;
  std::filesystem::create_directories(place);
  std::error_code ignored;
  std::filesystem::remove(place / name, ignored);
  std::filesystem::create_symlink(target, place / name);
  return true;
}

// Tries `condition` until it holds or `timeout` has passed, the last try
// after the time-out deciding; `between` runs after each failed try.
inline bool WaitUntil(const std::function<bool()>& condition, const std::function<void()>& between = {},
                      std::chrono::milliseconds timeout = kProcessWait) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    if (between) between();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// Waits for the child `pid` to end and reaps it: its exit code, or -1 when
// a signal ended it, it is no child of ours, or it was still running after
// `timeout` (then it is killed and reaped).
inline int WaitForExit(pid_t pid, std::chrono::milliseconds timeout = kProcessWait) {
  if (pid <= 0) return -1;
  int status = 0;
  pid_t reaped = 0;
  const bool ended = WaitUntil([&] {
    do reaped = waitpid(pid, &status, WNOHANG);
    while (reaped < 0 && errno == EINTR);
    return reaped != 0;
  }, {}, timeout);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return reaped == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How a child ended: reaped (false when it was still running after the
// wait and had to be killed) and the signal that ended it (0 for an exit).
struct ChildEnd {
  bool reaped = false;
  int signal = 0;
};

// Waits for the child `pid` to end and reaps it; killed and reaped when it
// is still running after `timeout`.
inline ChildEnd ReapChild(pid_t pid, std::chrono::milliseconds timeout = kProcessWait) {
  int status = 0;
  ChildEnd end;
  end.reaped = WaitUntil([&] {
    pid_t reaped = 0;
    do reaped = waitpid(pid, &status, WNOHANG);
    while (reaped < 0 && errno == EINTR);
    return reaped == pid;
  }, {}, timeout);
  if (!end.reaped) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

// A file's whole text; empty when it cannot be read.
inline std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace platform::test
