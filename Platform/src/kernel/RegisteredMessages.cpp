// Registered window messages: a table of names shared by every process on
// the device root, in the run folder, read and extended under a file lock.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ProcessLink.h"
#include "platform/kernel.h"

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;
constexpr std::chrono::milliseconds kLockWait{10000};

std::string Folded(const std::u16string& name) {
  std::u16string f;
  for (char16_t c : name) f += platform::FoldCaseWide(c);
  return platform::Utf16ToUtf8(f);
}

std::vector<std::string> ReadLines(int fd) {
  std::string content;
  char buffer[4096];
  lseek(fd, 0, SEEK_SET);
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) break;  // a torn last line is not a name
    lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

UINT NumberIn(const std::vector<std::string>& lines, const std::string& folded) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == folded) return kFirstRegistered + static_cast<UINT>(i);
  return 0;
}

// A process stopped while it holds the lock must not hold up every other
// one for ever; a slow one gets this long.
bool LockWithin(int fd, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Names are only ever appended, a whole line at a time, so a name found
// without the lock keeps its number: only a new name waits for the lock.
UINT Lookup(const std::string& folded) {
  std::string path = platform::messaging::RunFolder() + "/ui-messages";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  UINT result = NumberIn(ReadLines(fd), folded);
  if (result || !LockWithin(fd, kLockWait)) {
    close(fd);
    if (!result) SetLastError(ERROR_TIMEOUT);
    return result;
  }
  std::vector<std::string> lines = ReadLines(fd);
  result = NumberIn(lines, folded);
  bool appended = false;
  if (!result && kFirstRegistered + lines.size() <= kLastRegistered) {
    std::string line = folded + "\n";
    lseek(fd, 0, SEEK_END);
    appended = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (appended) result = kFirstRegistered + static_cast<UINT>(lines.size());
  }
  flock(fd, LOCK_UN);
  // Not synced: the numbers matter only to processes that run now, which
  // share the file's pages; after a power loss none of them runs.
  close(fd);
  return result;
}

}  // namespace

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || !name[0]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folded = Folded(name);
  if (folded.find('\n') != std::string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::string>, UINT> cache;
  std::string root = platform::DeviceRoot();
  std::lock_guard lock(mutex);
  auto key = std::make_pair(root, folded);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  UINT number = Lookup(folded);
  if (number) cache[key] = number;
  return number;
}
