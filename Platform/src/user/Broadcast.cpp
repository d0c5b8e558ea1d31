/*
 * Serves requests from other processes on a background thread, one connection at a time. Each
 * connection carries one Request, followed by the texts whose lengths it states, and gets a 64-bit
 * result back; control requests branch off to RemoteControl and also get a text. The listener's
 * mutex orders starting, moving and stopping, while the thread itself only watches stopping_ and
 * its descriptors. Window data is read under the window manager's lock, and posting happens after
 * it is released.
 */
#include "user/Broadcast.h"

#include <fcntl.h>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "kernel/ProcessLink.h"
#include "platform/kernel.h"
#include "user/Dispatch.h"
#include "user/FatalSignalLog.h"
#include "user/Input.h"
#include "user/RemoteControl.h"
#include "user/WindowManager.h"

using namespace platform::user;
using namespace platform::messaging;

namespace {

// A null class or title matches anything. Class names compare without regard to case, titles
// exactly, and a window being destroyed does not match.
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
      // A zero window means a broadcast; it answers 1 even when there is no top-level window to
      // post to.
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
      // The list runs front to back, so the frontmost match wins.
      for (HWND top : wm.topLevels) {
        WindowPtr w = wm.find(top);
        if (w && MatchesWindow(*w, className, title)) return reinterpret_cast<std::uintptr_t>(top);
      }
      return 0;
    }
    case kForeground: {
      QueuePtr q = QueueOfWindow(window);
      if (!q) return 0;
      // The listener's thread does not activate the window itself: the request is queued as input
      // for the owning thread, and the answer 1 means queued, not done.
      RawInput input = MakeInput(RawInput::Kind::Activate);
      input.window = window;
      q->input(std::move(input));
      return 1;
    }
    case kExists: return wm.find(window) ? 1 : 0;
    default: return 0;
  }
}

// Tells an absent text from an empty one: kAbsent reads nothing and leaves `out` alone, while 0 is
// a real empty text. The limit is checked before memory is reserved for the length the sender
// states.
bool ReadText(int fd, std::uint32_t chars, std::u16string& out) {
  if (chars == kAbsent) return true;
  if (chars > kMaxChars) return false;
  out.resize(chars);
  return chars == 0 || ReadAll(fd, out.data(), chars * sizeof(char16_t));
}

void ServeControl(int fd, const Request& request) {
  // For a control request classChars is the command's length in bytes, not in characters.
  if (request.classChars > kMaxCommandBytes) return;
  std::string command(request.classChars, '\0');
  if (!command.empty() && !ReadAll(fd, command.data(), command.size())) return;
  ControlAnswer answer = RemoteControl::Serve(command);
  platform::SecureWipe(command.data(), command.capacity());  // a typed text may be a password
  std::uint64_t result = answer.ok ? 1 : 0;
  auto size = static_cast<std::uint32_t>(answer.body.size());
  // The answer is the 64-bit result, a 32-bit length and then the body; a failed write ends it.
  if (WriteAll(fd, &result, sizeof result) && WriteAll(fd, &size, sizeof size))
    WriteAll(fd, answer.body.data(), answer.body.size());
}

void Serve(int fd) {
  // Clients are served in turn, and stopping joins this thread, so a silent client would hold up
  // both.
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
    // Never deleted, so the exit handler and the thread can still use it while static objects are
    // destroyed.
    static Listener* listener = new Listener;
    return *listener;
  }

  // Does nothing while the listener already serves the current run folder; if the folder has
  // changed, the old socket is closed before the new one opens.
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
    // On a failure here or below fd_ stays -1, so the next ensure tries again.
    if (fd < 0) return;
    // A file left by an earlier process with the same id would make bind fail.
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 16) != 0) {
      close(fd);
      return;
    }
    if (abstract) {
      // An abstract address creates no file, so an empty one is put at the path.
      int marker = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (marker >= 0) close(marker);
    }
    fd_ = fd;
    run_ = run;
    path_ = path;
    FatalSignalLog::RemoveOnSignal(path_);
    // Must be cleared before the thread starts, or after an earlier stop the new loop would end at
    // once.
    stopping_ = false;
    if (wake_ < 0) wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this, fd] { loop(fd); });
    // A static initialiser runs once, so moving to another folder does not register the exit
    // handler again.
    static bool registered = [] { return std::atexit([] { Listener::Instance().stop(); }) == 0; }();
    (void)registered;
  }

  void stopLocked() {
    if (fd_ < 0) return;
    stopping_ = true;
    // Wakes the loop's wait at once: a program's end does not wait for it.
    const std::uint64_t one = 1;
    if (wake_ >= 0) (void)!write(wake_, &one, sizeof one);
    // Waits for a request in progress, so this must not be called on the listener's own thread.
    if (thread_.joinable()) thread_.join();
    std::uint64_t woken = 0;
    // The wake-up descriptor is kept for the next start; reading it resets its count, which would
    // otherwise wake the new loop's poll again and again.
    if (wake_ >= 0) (void)!read(wake_, &woken, sizeof woken);
    close(fd_);
    FatalSignalLog::RemoveOnSignal("");
    unlink(path_.c_str());
    fd_ = -1;
  }

  void loop(int fd) {
    while (!stopping_) {
      // Without the wake-up descriptor the wait looks at stopping_ ten times a second.
      pollfd p[2] = {{fd, POLLIN, 0}, {wake_, POLLIN, 0}};
      // A wake-up leaves the socket's POLLIN unset, so the loop goes back to look at stopping_ and
      // never reaches accept4.
      if (poll(p, wake_ >= 0 ? 2 : 1, wake_ >= 0 ? -1 : 100) <= 0 || (p[0].revents & POLLIN) == 0) continue;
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
  // Readable once stop wants the loop to end.
  int wake_ = -1;
  std::thread thread_;
};

}  // namespace

namespace platform::user {

void EnsureListener() { Listener::Instance().ensure(); }
void StopListener() { Listener::Instance().stop(); }

bool PostToThisProcess(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != HWND_BROADCAST) return PostLocal(window, message, wParam, lParam);
  auto& wm = WindowManager::Instance();
  std::vector<HWND> tops;
  {
    std::lock_guard lock(wm.mutex());
    tops = wm.topLevels;
  }
  for (HWND top : tops) PostLocal(top, message, wParam, lParam);
  return true;
}

}  // namespace platform::user
