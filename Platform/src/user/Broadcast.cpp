#include "user/Broadcast.h"

#include <dirent.h>
#include <fcntl.h>
#include <cerrno>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/kernel.h"
#include "platform/remote_control.h"
#include "user/Dispatch.h"
#include "user/Input.h"
#include "user/RemoteControl.h"
#include "user/WindowManager.h"

using namespace platform::user;

namespace {

enum Op : std::uint32_t { kPost = 1, kFind = 2, kForeground = 3, kExists = 4, kControl = 5 };

struct Request {
  std::uint32_t op;
  std::uint32_t message;
  std::uint64_t window;
  std::uint64_t wParam;
  std::int64_t lParam;
  std::uint32_t classChars;  // 0xFFFFFFFF: no class given
  std::uint32_t titleChars;
};

constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;
constexpr std::uint32_t kMaxChars = 1024;
// A control command is UTF-8 text whose byte count travels in classChars;
// its answer is the result word, a byte count and the bytes.
constexpr std::uint32_t kMaxCommandBytes = 64 * 1024;
constexpr int kControlTimeoutSeconds = 90;

void MakeFolder(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i < path.size(); ++i) {
    partial += path[i];
    if (path[i] == '/' && partial.size() > 1) mkdir(partial.c_str(), 0755);
  }
  mkdir(path.c_str(), 0755);
}

std::string SocketPath(const std::string& run, DWORD pid) {
  return run + "/ui-" + std::to_string(pid) + ".sock";
}

// Paths too long for a socket address use the abstract namespace under a
// name derived from the path; the file in the run folder is then a marker.
bool Address(const std::string& path, sockaddr_un& address, socklen_t& length) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() < sizeof address.sun_path) {
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return false;
  }
  std::string name = "koravel-ui-" + std::to_string(std::hash<std::string>{}(path));
  address.sun_path[0] = 0;
  std::memcpy(address.sun_path + 1, name.c_str(), name.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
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
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void SetTimeouts(int fd, int seconds = 5) {
  timeval tv{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool MatchesWindow(const Window& w, const std::u16string* className, const std::u16string* title) {
  if (w.destroying) return false;
  if (className && platform::CompareNoCaseWide(w.windowClass->name.c_str(), className->c_str()) != 0)
    return false;
  if (title && w.text != *title) return false;
  return true;
}

std::uint64_t Handle(const Request& request, const std::u16string* className,
                     const std::u16string* title) {
  auto& wm = WindowManager::Instance();
  HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(request.window));
  switch (request.op) {
    case kPost: {
      if (window) return PostLocal(window, request.message, request.wParam, request.lParam) ? 1 : 0;
      std::vector<HWND> tops;
      {
        std::lock_guard lock(wm.mutex());
        tops = wm.topLevels;
      }
      for (HWND top : tops) PostLocal(top, request.message, request.wParam, request.lParam);
      return 1;
    }
    case kFind: {
      std::lock_guard lock(wm.mutex());
      for (HWND top : wm.topLevels) {
        WindowPtr w = wm.find(top);
        if (w && MatchesWindow(*w, className, title)) return reinterpret_cast<std::uintptr_t>(top);
      }
      return 0;
    }
    case kForeground: {
      QueuePtr q = QueueOfWindow(window);
      if (!q) return 0;
      RawInput input = MakeInput(RawInput::Kind::Activate);
      input.window = window;
      q->input(std::move(input));
      return 1;
    }
    case kExists: return wm.find(window) ? 1 : 0;
    default: return 0;
  }
}

bool ReadText(int fd, std::uint32_t chars, std::u16string& out) {
  if (chars == kAbsent) return true;
  if (chars > kMaxChars) return false;
  out.resize(chars);
  return chars == 0 || ReadAll(fd, out.data(), chars * sizeof(char16_t));
}

void ServeControl(int fd, const Request& request) {
  if (request.classChars > kMaxCommandBytes) return;
  std::string command(request.classChars, '\0');
  if (!command.empty() && !ReadAll(fd, command.data(), command.size())) return;
  ControlAnswer answer = RemoteControl::Serve(command);
  platform::SecureWipe(command.data(), command.capacity());  // a typed text may be a password
  std::uint64_t result = answer.ok ? 1 : 0;
  auto size = static_cast<std::uint32_t>(answer.body.size());
  if (WriteAll(fd, &result, sizeof result) && WriteAll(fd, &size, sizeof size))
    WriteAll(fd, answer.body.data(), answer.body.size());
}

void Serve(int fd) {
  SetTimeouts(fd);
  Request request;
  if (!ReadAll(fd, &request, sizeof request)) return;
  if (request.op == kControl) {
    ServeControl(fd, request);
    return;
  }
  std::u16string className, title;
  if (!ReadText(fd, request.classChars, className) || !ReadText(fd, request.titleChars, title))
    return;
  std::uint64_t result = Handle(request, request.classChars == kAbsent ? nullptr : &className,
                                request.titleChars == kAbsent ? nullptr : &title);
  WriteAll(fd, &result, sizeof result);
}

class Listener {
 public:
  static Listener& Instance() {
    static Listener* listener = new Listener;
    return *listener;
  }

  void ensure() {
    std::string run = RunFolder();
    std::lock_guard lock(mutex_);
    if (fd_ >= 0 && run == run_) return;
    stopLocked();
    start(run);
  }

  void stop() {
    std::lock_guard lock(mutex_);
    stopLocked();
  }

 private:
  void start(const std::string& run) {
    std::string path = SocketPath(run, static_cast<DWORD>(getpid()));
    sockaddr_un address;
    socklen_t length;
    bool abstract = Address(path, address, length);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 16) != 0) {
      close(fd);
      return;
    }
    if (abstract) {
      int marker = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (marker >= 0) close(marker);
    }
    fd_ = fd;
    run_ = run;
    path_ = path;
    stopping_ = false;
    thread_ = std::thread([this, fd] { loop(fd); });
    static bool registered = [] { return std::atexit([] { Listener::Instance().stop(); }) == 0; }();
    (void)registered;
  }

  void stopLocked() {
    if (fd_ < 0) return;
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    close(fd_);
    unlink(path_.c_str());
    fd_ = -1;
  }

  void loop(int fd) {
    while (!stopping_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      Serve(client);
      close(client);
    }
  }

  std::mutex mutex_;
  int fd_ = -1;
  std::string run_;
  std::string path_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

std::vector<DWORD> OtherProcesses(const std::string& run) {
  std::vector<DWORD> pids;
  DIR* dir = opendir(run.c_str());
  if (!dir) return pids;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.rfind("ui-", 0) != 0 || name.size() < 9 || name.substr(name.size() - 5) != ".sock") continue;
    std::string digits = name.substr(3, name.size() - 8);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    DWORD pid = static_cast<DWORD>(std::stoul(digits));
    if (pid != static_cast<DWORD>(getpid())) pids.push_back(pid);
  }
  closedir(dir);
  return pids;
}

// A connection to the process's listener, or -1.
int Connect(DWORD pid, int timeoutSeconds) {
  std::string run = RunFolder();
  std::string path = SocketPath(run, pid);
  sockaddr_un address;
  socklen_t length;
  Address(path, address, length);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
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

}  // namespace

namespace platform::user {

std::string RunFolder() {
  std::string run = platform::DeviceRoot() + "/run";
  struct stat info;
  if (stat(run.c_str(), &info) != 0) MakeFolder(run);
  return run;
}

void EnsureListener() { Listener::Instance().ensure(); }
void StopListener() { Listener::Instance().stop(); }

void BroadcastPostRemote(UINT message, WPARAM wParam, LPARAM lParam) {
  Request request = PostRequest(nullptr, message, wParam, lParam);
  for (DWORD pid : OtherProcesses(RunFolder())) {
    std::uint64_t result;
    Exchange(pid, request, nullptr, nullptr, result, false);
  }
}

bool BroadcastPost(UINT message, WPARAM wParam, LPARAM lParam) {
  auto& wm = WindowManager::Instance();
  std::vector<HWND> tops;
  {
    std::lock_guard lock(wm.mutex());
    tops = wm.topLevels;
  }
  for (HWND top : tops) PostLocal(top, message, wParam, lParam);
  BroadcastPostRemote(message, wParam, lParam);
  return true;
}

bool RemotePost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::uint64_t result = 0;
  return Exchange(ProcessOfHandle(window), PostRequest(window, message, wParam, lParam), nullptr,
                  nullptr, result) &&
         result != 0;
}

HWND RemoteFindWindow(LPCWSTR className, LPCWSTR windowName) {
  std::u16string cls = className ? std::u16string(className) : std::u16string();
  std::u16string title = windowName ? std::u16string(windowName) : std::u16string();
  if (cls.size() > kMaxChars || title.size() > kMaxChars) return nullptr;
  Request request{kFind, 0, 0, 0, 0, className ? static_cast<std::uint32_t>(cls.size()) : kAbsent,
                  windowName ? static_cast<std::uint32_t>(title.size()) : kAbsent};
  for (DWORD pid : OtherProcesses(RunFolder())) {
    std::uint64_t result = 0;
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

}  // namespace platform::user

std::vector<DWORD> platform::remote::ListeningPrograms() { return OtherProcesses(RunFolder()); }

bool platform::remote::SendCommand(DWORD processId, const std::string& command, Answer& answer) {
  answer = Answer{};
  if (command.size() > kMaxCommandBytes) return false;
  int fd = Connect(processId, kControlTimeoutSeconds);
  if (fd < 0) return false;
  Request request{kControl, 0, 0, 0, 0, static_cast<std::uint32_t>(command.size()), kAbsent};
  std::uint64_t result = 0;
  std::uint32_t size = 0;
  bool ok = WriteAll(fd, &request, sizeof request) && WriteAll(fd, command.data(), command.size()) &&
            ReadAll(fd, &result, sizeof result) && ReadAll(fd, &size, sizeof size);
  if (ok) {
    answer.body.resize(size);
    ok = size == 0 || ReadAll(fd, answer.body.data(), size);
  }
  close(fd);
  answer.ok = ok && result == 1;
  if (!ok) answer.body.clear();
  return ok;
}
