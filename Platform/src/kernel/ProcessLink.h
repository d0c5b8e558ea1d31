// Messages between processes on one device root. Every process with
// top-level windows listens on a Unix socket in the root's run folder
// (user/Broadcast.h); this is the side that sends, which needs no window,
// so programs without windows use it without the window manager.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::messaging {

// A window handle carries its process's id from this bit up.
constexpr int kProcessShift = 26;

bool IsLocalHandle(HWND window);
DWORD ProcessOfHandle(HWND window);

// One request on a listener's socket; a post, find, foreground or exists
// request is followed by its class name and title (classChars and
// titleChars UTF-16 units, kAbsent when not given) and answered with one
// 64-bit word.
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

// The folder holding the sockets and shared tables ("<root>/run"), made when missing.
std::string RunFolder();
std::string SocketPath(const std::string& run, DWORD pid);
// Paths too long for a socket address use the abstract namespace under a
// name derived from the path; true then, and the file in the run folder is
// a marker.
bool Address(const std::string& path, sockaddr_un& address, socklen_t& length);
bool WriteAll(int fd, const void* data, size_t size);
bool ReadAll(int fd, void* data, size_t size);
void SetTimeouts(int fd, int seconds = 5);

// The ids of the other processes listening on the run folder.
std::vector<DWORD> OtherProcesses(const std::string& run);

// Only the other processes' windows.
void BroadcastPostRemote(UINT message, WPARAM wParam, LPARAM lParam);
bool RemotePost(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HWND RemoteFindWindow(LPCWSTR className, LPCWSTR windowName);
bool RemoteForeground(HWND window);
bool RemoteIsWindow(HWND window);

// Posts to a window of this process, or to each of its top-level windows
// for HWND_BROADCAST; the window manager sets it when it is loaded.
using LocalPoster = bool (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SetLocalPoster(LocalPoster poster);

}  // namespace platform::messaging
