// Registered window messages: a table of names shared by every process on
// the device root, in the run folder, read and extended under a file lock.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "user/Broadcast.h"

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;

// Folds one UTF-16 unit at a time, so names that differ only in case become the same line and
// share a number.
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

// A name's number is its line's place in the file: the first line is 0xC000, the third 0xC002.
// Lines may therefore only be appended, never removed or reordered. The lock is held from reading
// to appending, so two processes cannot give one number to two names.
UINT Lookup(const std::string& folded) {
  std::string path = platform::user::RunFolder() + "/ui-messages";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  flock(fd, LOCK_EX);
  std::vector<std::string> lines = ReadLines(fd);
  UINT result = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == folded) result = kFirstRegistered + static_cast<UINT>(i);
  // With 16384 lines the next number would be 0x10000, past the range, so a full table gives 0 for
  // a new name.
  if (!result && kFirstRegistered + lines.size() <= kLastRegistered) {
    std::string line = folded + "\n";
    lseek(fd, 0, SEEK_END);
    if (write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
      // The name is pushed to storage before its number is given out.
      fsync(fd);
      result = kFirstRegistered + static_cast<UINT>(lines.size());
    }
  }
  flock(fd, LOCK_UN);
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
  // A line break inside a name would make two lines of it and shift the number of each name added
  // later.
  if (folded.find('\n') != std::string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex mutex;
  // The device root is part of the key, because another root has another table with its own
  // numbers.
  static std::map<std::pair<std::string, std::string>, UINT> cache;
  std::string root = platform::DeviceRoot();
  std::lock_guard lock(mutex);
  auto key = std::make_pair(root, folded);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  UINT number = Lookup(folded);
  // A failure is not remembered, so the next call for the name tries the file again.
  if (number) cache[key] = number;
  return number;
}
