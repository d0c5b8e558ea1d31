// Registered window messages: a table of names shared by every process on
// the device root, in the run folder, read and extended under a file lock.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ProcessLink.h"
#include "platform/kernel.h"
#include "platform/registered_messages.h"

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

// Each name's number in `numbers` (0 for one that could not be added),
// the names not there yet appended together. Names are only ever appended,
// a whole line at a time, so a name found without the lock keeps its
// number: only new names wait for the lock.
void Lookup(const std::vector<std::string>& folded, std::vector<UINT>& numbers) {
  numbers.assign(folded.size(), 0);
  std::string path = platform::messaging::RunFolder() + "/ui-messages";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const auto numberAll = [&](const std::vector<std::string>& lines) {
    bool all = true;
    for (size_t i = 0; i < folded.size(); ++i) {
      if (numbers[i] == 0) numbers[i] = NumberIn(lines, folded[i]);
      all = all && numbers[i] != 0;
    }
    return all;
  };
  if (numberAll(ReadLines(fd)) || !LockWithin(fd, kLockWait)) {
    close(fd);
    if (std::find(numbers.begin(), numbers.end(), 0u) != numbers.end()) SetLastError(ERROR_TIMEOUT);
    return;
  }
  std::vector<std::string> lines = ReadLines(fd);
  numberAll(lines);
  std::string added;
  std::vector<size_t> addedFor;
  for (size_t i = 0; i < folded.size(); ++i) {
    if (numbers[i] != 0) continue;
    if (UINT earlier = NumberIn(lines, folded[i])) {  // a name given twice
      numbers[i] = earlier;
      continue;
    }
    if (kFirstRegistered + lines.size() > kLastRegistered) break;
    numbers[i] = kFirstRegistered + static_cast<UINT>(lines.size());
    lines.push_back(folded[i]);
    added += folded[i] + "\n";
    addedFor.push_back(i);
  }
  lseek(fd, 0, SEEK_END);
  if (!added.empty() && write(fd, added.data(), added.size()) != static_cast<ssize_t>(added.size()))
    for (size_t i : addedFor) numbers[i] = 0;
  flock(fd, LOCK_UN);
  // Not synced: the numbers matter only to processes that run now, which
  // share the file's pages; after a power loss none of them runs.
  close(fd);
}

// The folded name, empty (with the error set) for one that cannot be
// registered.
std::string FoldedName(LPCWSTR name) {
  if (!name || !name[0]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::string();
  }
  std::string folded = Folded(name);
  if (folded.find('\n') != std::string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::string();
  }
  return folded;
}

}  // namespace

namespace platform {

void RegisterWindowMessages(const LPCWSTR* names, UINT* numbers, std::size_t count) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::string>, UINT> cache;
  const std::string root = platform::DeviceRoot();
  std::lock_guard lock(mutex);
  std::vector<std::string> wanted;
  std::vector<size_t> wantedFor;
  for (size_t i = 0; i < count; ++i) {
    numbers[i] = 0;
    std::string folded = FoldedName(names[i]);
    if (folded.empty()) continue;
    if (auto it = cache.find(std::make_pair(root, folded)); it != cache.end()) {
      numbers[i] = it->second;
      continue;
    }
    wanted.push_back(std::move(folded));
    wantedFor.push_back(i);
  }
  if (wanted.empty()) return;
  std::vector<UINT> found;
  Lookup(wanted, found);
  for (size_t k = 0; k < wanted.size(); ++k) {
    numbers[wantedFor[k]] = found[k];
    if (found[k] != 0) cache[std::make_pair(root, wanted[k])] = found[k];
  }
}

}  // namespace platform

UINT RegisterWindowMessageW(LPCWSTR name) {
  UINT number = 0;
  platform::RegisterWindowMessages(&name, &number, 1);
  return number;
}
