/*
 * Carries posted messages, window queries and control commands between the processes of one device
 * root over Unix stream sockets. PostMessageW sends a message to the local poster, to the process
 * encoded in the window handle, or, for a broadcast, to both this process and the others. Other
 * processes are found by the socket names in the run folder. Every request opens its own
 * connection, writes a fixed Request and any text after it, and usually reads back a 64-bit
 * result.
 */
#include "ProcessLink.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/kernel.h"
#include "platform/remote_control.h"
#include "platform/user.h"

namespace platform::messaging {
namespace {

// Null until SetLocalPoster is called. Atomic, so it can be set while other threads are posting.
std::atomic<LocalPoster> gLocalPoster{nullptr};

void MakeFolder(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i < path.size(); ++i) {
    partial += path[i];
    // Creates each parent in turn, skipping the leading "/". For "/a/b" it makes "/a/" here and
    // "/a/b" after the loop. Folders that already exist just make mkdir fail, which is harmless.
    if (path[i] == '/' && partial.size() > 1) mkdir(partial.c_str(), 0755);
  }
  mkdir(path.c_str(), 0755);
}

std::uintptr_t HandleValue(HWND w) { return reinterpret_cast<std::uintptr_t>(w); }

// A connection to the process's listener, or -1.
int Connect(DWORD pid, int timeoutSeconds) {
  std::string run = RunFolder();
  std::string path = SocketPath(run, pid);
  sockaddr_un address;
  socklen_t length;
  Address(path, address, length);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Set before connect, because on Linux the send timeout also bounds a connect that waits on a
  // full backlog.
  SetTimeouts(fd, timeoutSeconds);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(fd);
    // A process that is gone leaves its socket behind.
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) unlink(path.c_str());
    return -1;
  }
  return fd;
}

// Without `awaitAnswer` the request is only handed over: a broadcast does
// not wait for a process that is stopped or busy to take it.
bool Exchange(DWORD pid, const Request& request, const std::u16string* className,
              const std::u16string* title, std::uint64_t& result, bool awaitAnswer = true) {
  int fd = Connect(pid, 5);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, &request, sizeof request);
  // The texts follow without separators or terminators; their lengths travel in the request, so
  // class name before title is a fixed order.
  if (ok && className) ok = WriteAll(fd, className->data(), className->size() * sizeof(char16_t));
  if (ok && title) ok = WriteAll(fd, title->data(), title->size() * sizeof(char16_t));
  if (awaitAnswer) ok = ok && ReadAll(fd, &result, sizeof result);
  close(fd);
  return ok;
}

Request PostRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Request{kPost, message, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window)),
                 static_cast<std::uint64_t>(wParam), static_cast<std::int64_t>(lParam), kAbsent, kAbsent};
}

// Without a window manager the process has no windows: a broadcast reaches
// none of its own and a window of its own does not exist.
bool PostHere(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LocalPoster poster = gLocalPoster.load()) return poster(window, message, wParam, lParam);
  if (window == HWND_BROADCAST) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

}  // namespace

bool IsLocalHandle(HWND window) { return ProcessOfHandle(window) == GetCurrentProcessId(); }

// The process id sits in the handle's bits from kProcessShift up, so a call can be routed without
// any lookup.
DWORD ProcessOfHandle(HWND window) { return static_cast<DWORD>(HandleValue(window) >> kProcessShift); }

std::string RunFolder() {
  std::string run = platform::DeviceRoot() + "/run";
  struct stat info;
  if (stat(run.c_str(), &info) != 0) MakeFolder(run);
  return run;
}

std::string SocketPath(const std::string& run, DWORD pid) {
  return run + "/ui-" + std::to_string(pid) + ".sock";
}

// Fills in the address and returns false for a socket file, true for a name in Linux's abstract
// namespace, used when the path and its terminator do not fit sun_path. With 108 bytes there, a
// path of 107 characters still fits.
bool Address(const std::string& path, sockaddr_un& address, socklen_t& length) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() < sizeof address.sun_path) {
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return false;
  }
  std::string name = "koravel-ui-" + std::to_string(std::hash<std::string>{}(path));
  // A leading zero byte marks an abstract name. Its length must count exactly the bytes used,
  // since any further zeros would become part of the name.
  address.sun_path[0] = 0;
  std::memcpy(address.sun_path + 1, name.c_str(), name.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
    // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error instead of a SIGPIPE that could end the process.
    ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = recv(fd, p, size, 0);
    // Zero means the peer closed before sending everything, which counts as failure just as a
    // timeout does.
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void SetTimeouts(int fd, int seconds) {
  timeval tv{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

std::vector<DWORD> OtherProcesses(const std::string& run) {
  std::vector<DWORD> pids;
  DIR* dir = opendir(run.c_str());
  if (!dir) return pids;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.rfind("ui-", 0) != 0 || name.size() < 9 || name.substr(name.size() - 5) != ".sock") continue;
    // Cuts off the 3 characters of "ui-" and the 5 of ".sock": "ui-4321.sock" has 12, so 4 remain,
    // "4321". The shortest name let through is "ui-1.sock" with 9.
    std::string digits = name.substr(3, name.size() - 8);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    DWORD pid = static_cast<DWORD>(std::stoul(digits));
    if (pid != static_cast<DWORD>(getpid())) pids.push_back(pid);
  }
  closedir(dir);
  return pids;
}

void BroadcastPostRemote(UINT message, WPARAM wParam, LPARAM lParam) {
  Request request = PostRequest(nullptr, message, wParam, lParam);
  for (DWORD pid : OtherProcesses(RunFolder())) {
    std::uint64_t result;
    // No answer is awaited, so the result stays unset and is not read, and a process that cannot
    // be reached does not stop the others from being told.
    Exchange(pid, request, nullptr, nullptr, result, false);
  }
}

bool RemotePost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::uint64_t result = 0;
  // False covers both a failed exchange and a zero result from the other process.
  return Exchange(ProcessOfHandle(window), PostRequest(window, message, wParam, lParam), nullptr,
                  nullptr, result) &&
         result != 0;
}

HWND RemoteFindWindow(LPCWSTR className, LPCWSTR windowName) {
  std::u16string cls = className ? std::u16string(className) : std::u16string();
  std::u16string title = windowName ? std::u16string(windowName) : std::u16string();
  if (cls.size() > kMaxChars || title.size() > kMaxChars) return nullptr;
  // A null argument is sent as kAbsent and an empty string as length 0, so the receiver can tell
  // them apart.
  Request request{kFind, 0, 0, 0, 0, className ? static_cast<std::uint32_t>(cls.size()) : kAbsent,
                  windowName ? static_cast<std::uint32_t>(title.size()) : kAbsent};
  for (DWORD pid : OtherProcesses(RunFolder())) {
    std::uint64_t result = 0;
    // The first process with a nonzero answer wins, in the order the folder lists them.
    if (Exchange(pid, request, className ? &cls : nullptr, windowName ? &title : nullptr, result) && result)
      return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(result));
  }
  return nullptr;
}

bool RemoteForeground(HWND window) {
  Request request{kForeground, 0, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window)),
                  0, 0, kAbsent, kAbsent};
  std::uint64_t result = 0;
  return Exchange(ProcessOfHandle(window), request, nullptr, nullptr, result) && result != 0;
}

bool RemoteIsWindow(HWND window) {
  Request request{kExists, 0, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window)), 0,
                  0, kAbsent, kAbsent};
  std::uint64_t result = 0;
  return Exchange(ProcessOfHandle(window), request, nullptr, nullptr, result) && result != 0;
}

void SetLocalPoster(LocalPoster poster) { gLocalPoster.store(poster); }

}  // namespace platform::messaging

using namespace platform::messaging;

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Must come before the handle test, because HWND_BROADCAST is a special value and carries no
  // process id.
  if (window == HWND_BROADCAST) {
    PostHere(window, message, wParam, lParam);
    BroadcastPostRemote(message, wParam, lParam);
    return TRUE;
  }
  if (window && !IsLocalHandle(window)) return RemotePost(window, message, wParam, lParam) ? TRUE : FALSE;
  return PostHere(window, message, wParam, lParam) ? TRUE : FALSE;
}

std::vector<DWORD> platform::remote::ListeningPrograms() { return OtherProcesses(RunFolder()); }

// Returns whether the whole exchange went through; answer.ok tells whether the other process
// reported 1. A command can thus fail there while this returns true with the body filled in.
bool platform::remote::SendCommand(DWORD processId, const std::string& command, Answer& answer) {
  answer = Answer{};
  if (command.size() > kMaxCommandBytes) return false;
  int fd = Connect(processId, kControlTimeoutSeconds);
  if (fd < 0) return false;
  Request request{kControl, 0, 0, 0, 0, static_cast<std::uint32_t>(command.size()), kAbsent};
  std::uint64_t result = 0;
  std::uint32_t size = 0;
  // The answer comes as a 64-bit result, a 32-bit body size and then the body, so the reads must
  // keep this order.
  bool ok = WriteAll(fd, &request, sizeof request) && WriteAll(fd, command.data(), command.size()) &&
            ReadAll(fd, &result, sizeof result) && ReadAll(fd, &size, sizeof size);
  if (ok) {
    answer.body.resize(size);
    ok = size == 0 || ReadAll(fd, answer.body.data(), size);
  }
  close(fd);
  answer.ok = ok && result == 1;
  // A body cut short by an error is dropped, so the caller does not see part of an answer.
  if (!ok) answer.body.clear();
  return ok;
}
