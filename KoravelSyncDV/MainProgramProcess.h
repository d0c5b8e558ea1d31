// For the end-to-end tests: the built main program KoravelPPC as a process
// on the test's device root, found beside the test program.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/remote_control.h"
#include "platform/testing_programs.h"
#include "platform/win32.h"

class MainProgramProcess {
 public:
  MainProgramProcess() {
    const std::string program = platform::test::BuiltProgram("KoravelPPC");
    char* args[] = {const_cast<char*>(program.c_str()), nullptr};
    if (access(program.c_str(), X_OK) != 0 || posix_spawn(&pid_, program.c_str(), nullptr, nullptr, args, environ) != 0)
      pid_ = 0;
  }
  ~MainProgramProcess() { Stop(); }
  MainProgramProcess(const MainProgramProcess&) = delete;
  MainProgramProcess& operator=(const MainProgramProcess&) = delete;

  pid_t pid() const { return pid_; }

  // True once the program holds its mutex and its window is up and idle.
  bool WaitUntilUp() const {
    return pid_ != 0 && platform::test::WaitUntil([this] {
             HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, u"Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE}");
             if (mutex == nullptr) return false;
             CloseHandle(mutex);
             platform::remote::Answer answer;
             return platform::remote::SendCommand(static_cast<DWORD>(pid_), "idle", answer) && answer.ok;
           });
  }

  // One command of the remote control; its answer text, empty on failure.
  std::string Command(const std::string& command) const {
    platform::remote::Answer answer;
    if (!platform::remote::SendCommand(static_cast<DWORD>(pid_), command, answer) || !answer.ok) return "";
    return answer.body;
  }

  void Pause() const { kill(pid_, SIGSTOP); }
  void Resume() const { kill(pid_, SIGCONT); }

  // Ends the program through its saving exit (SIGTERM); its exit code or -1.
  int Stop() {
    if (pid_ == 0) return -1;
    kill(pid_, SIGCONT);
    kill(pid_, SIGTERM);
    const int code = platform::test::WaitForExit(pid_);
    pid_ = 0;
    return code;
  }

  // Ends the program at once, for states its exit does not handle.
  void Kill() {
    if (pid_ == 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  static std::string ReadDeviceFile(const std::string& devicePath) {
    std::string host;
    if (!platform::DevicePathToHostPath(devicePath, host)) return "";
    std::ifstream in(host, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  static bool WriteDeviceFile(const std::string& devicePath, const std::string& bytes) {
    std::string host;
    if (!platform::DevicePathToHostPath(devicePath, host)) return false;
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
  }

 private:
  pid_t pid_ = 0;
};
