/*
 * Starts device programs as child processes and records how each one ends. Launch looks the
 * program up and hands it to Start, which spawns it and gives a detached thread the job of running
 * Reap. Reap blocks until the child ends, publishes the exit code and then notifies waiters, whose
 * TryAcquire reads the finished flag. Terminate and Reap share the mutex, so a kill and the
 * collection of the child cannot overlap.
 */
#include "ProcessObject.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "DevicePath.h"

extern char** environ;

namespace platform::detail {
namespace {

constexpr char kRootVariable[] = "KORAVEL_DEVICE_ROOT";

// Inherited entries for the root variable are dropped and one is appended from DeviceRoot(), so
// the child sees a single value even when this process's root differs from its own environment.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> environment;
  const size_t nameLength = std::strlen(kRootVariable);
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    // The '=' test keeps longer names that merely begin alike.
    if (std::strncmp(*entry, kRootVariable, nameLength) == 0 && (*entry)[nameLength] == '=') continue;
    environment.emplace_back(*entry);
  }
  environment.push_back(std::string(kRootVariable) + "=" + DeviceRoot());
  return environment;
}

// The pointers lead into the strings' own buffers, so `texts` must stay alive and unchanged until
// posix_spawn returns. The closing null marks the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProcessObject::ProcessObject(pid_t pid) : pid_(pid) {}

std::shared_ptr<ProcessObject> ProcessObject::Start(const DeviceProgram& program,
                                                    const std::vector<std::u16string>& arguments,
                                                    DWORD& error) {
  // argv[0] is the path below the device root, so that the child knows its
  // own device path.
  std::vector<std::string> argv{program.hostPath};
  for (const std::u16string& argument : arguments) argv.push_back(Utf16ToUtf8(argument));
  std::vector<std::string> environment = ChildEnvironment();
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> environmentPointers = Pointers(environment);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  // A signal mask survives exec; without the empty one the child would start with whatever the
  // calling thread has blocked.
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  // The file found, not the path again: a folder swapped for a link since
  // cannot change what runs.
  const std::string executable = program.file.valid() ? DescriptorPath(program.file.get()) : program.hostPath;
  const int result = posix_spawn(&pid, executable.c_str(), nullptr, &attributes,
                                 argvPointers.data(), environmentPointers.data());
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    error = result == ENOENT ? ERROR_FILE_NOT_FOUND
            : result == EACCES ? ERROR_ACCESS_DENIED
                               : ERROR_NOT_ENOUGH_MEMORY;
    return nullptr;
  }
  auto process = std::make_shared<ProcessObject>(pid);
  // The lambda's shared_ptr keeps the object alive until the child is reaped, even if every other
  // owner has let go.
  std::thread([process] { process->Reap(); }).detach();
  return process;
}

std::shared_ptr<ProcessObject> ProcessObject::Launch(const std::u16string& devicePath,
                                                     const std::vector<std::u16string>& arguments,
                                                     DWORD& error) {
  DeviceProgram program;
  error = FindDeviceProgram(devicePath, program);
  if (error != ERROR_SUCCESS) return nullptr;
  return Start(program, arguments, error);
}

void ProcessObject::Reap() {
  siginfo_t info{};
  // Wait without reaping first: until the child is reaped its pid cannot be
  // reused, so Terminate never signals a stranger.
  while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  {
    std::lock_guard lock(mutex_);
    DWORD code = 0;
    // A code given to Terminate wins over the real status; a SIGKILL from elsewhere reads as 128 +
    // 9 = 137.
    if (terminateCode_)
      code = *terminateCode_;
    else if (info.si_code == CLD_EXITED)
      code = static_cast<DWORD>(info.si_status);
    else
      code = 128 + static_cast<DWORD>(info.si_status);
    // Stored before finished_, so a reader that sees finished() true also gets the final code.
    exitCode_.store(code, std::memory_order_release);
    finished_.store(true, std::memory_order_release);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  WaitHub::NotifyLocalChange();
}

bool ProcessObject::Terminate(UINT exitCode) {
  std::lock_guard lock(mutex_);
  if (finished()) return false;
  // The first caller's code stays; later calls only signal again.
  if (!terminateCode_) terminateCode_ = exitCode;
  kill(pid_, SIGKILL);
  return true;
}

// Nothing is consumed: once ended, the process satisfies every later wait.
Waitable::Outcome ProcessObject::TryAcquire(std::uint32_t) {
  return finished() ? Outcome::Acquired : Outcome::NotSignalled;
}

}  // namespace platform::detail
