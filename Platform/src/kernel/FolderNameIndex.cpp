#include "FolderNameIndex.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "DevicePath.h"
#include "platform/kernel.h"

namespace platform::detail {
namespace {

constexpr uint32_t kNamesChanged = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

std::u16string FoldOfHostName(std::string_view hostName) {
  return FoldedName(platform::Utf8ToUtf16(std::string(hostName)));
}

// Reads the entries of `folder` into `names`; `count` their number.
bool ReadNames(int folder, std::unordered_map<std::u16string, std::vector<std::string>>& names, size_t& count) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listing), ::closedir);
  if (!dir) {
    ::close(listing);
    return false;
  }
  count = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    names[FoldOfHostName(name)].emplace_back(name);
    ++count;
  }
  return true;
}

bool Lookup(const std::unordered_map<std::u16string, std::vector<std::string>>& names, std::u16string_view name,
            std::string& found) {
  const auto match = names.find(FoldedName(name));
  if (match == names.end() || match->second.empty()) return false;
  found = *std::min_element(match->second.begin(), match->second.end());
  return true;
}

}  // namespace

FolderNameIndex& FolderNameIndex::ForProcess() {
  // Never destroyed: look-ups may come from threads still running at exit.
  static FolderNameIndex* const index = new FolderNameIndex;
  return *index;
}

bool FolderNameIndex::Find(int folder, std::u16string_view name, std::string& found) {
  std::lock_guard<std::mutex> lock(mutex_);
  return FindLocked(folder, name, found);
}

bool FolderNameIndex::Indexed(int folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  struct stat info {};
  return ::fstat(folder, &info) == 0 && folders_.count({info.st_dev, info.st_ino}) != 0;
}

bool FolderNameIndex::FindLocked(int folder, std::u16string_view name, std::string& found) {
  ForgetIfForked();
  ApplyNotices();
  struct stat info {};
  if (::fstat(folder, &info) != 0) return false;
  const FolderKey key{info.st_dev, info.st_ino};
  if (auto indexed = folders_.find(key); indexed != folders_.end()) {
    indexed->second.lastUse = ++uses_;
    return Lookup(indexed->second.names, name, found);
  }
  NamesByFold names;
  size_t count = 0;
  if (!ReadNames(folder, names, count)) return false;
  if (count >= kIndexedFrom)
    if (const Folder* indexed = StartIndexing(folder, key)) return Lookup(indexed->names, name, found);
  return Lookup(names, name, found);
}

// The folder is read again once it is watched, so that no change between
// the first read and the watch is missed.
const FolderNameIndex::Folder* FolderNameIndex::StartIndexing(int folder, const FolderKey& key) {
  MakeRoomForOne();
  int watch = -1;
  if (!Watch(folder, watch)) return nullptr;
  Folder entry;
  entry.descriptor.reset(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
  entry.watch = watch;
  size_t count = 0;
  if (!entry.descriptor.valid() || !ReadNames(folder, entry.names, count)) {
    ::inotify_rm_watch(notices_.get(), watch);
    return nullptr;
  }
  entry.lastUse = ++uses_;
  folderOfWatch_[watch] = key;
  return &folders_.emplace(key, std::move(entry)).first->second;
}

bool FolderNameIndex::Watch(int folder, int& watch) {
  if (!notices_.valid()) {
    notices_.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!notices_.valid()) return false;
    owner_ = ::getpid();
  }
  const std::string path = "/proc/self/fd/" + std::to_string(folder);
  watch = ::inotify_add_watch(notices_.get(), path.c_str(), kNamesChanged | IN_ONLYDIR);
  // A watch already known is the same folder under another identity: it
  // stays read at each look-up.
  return watch >= 0 && folderOfWatch_.count(watch) == 0;
}

void FolderNameIndex::MakeRoomForOne() {
  if (folders_.size() < kMaxFolders) return;
  auto oldest = std::min_element(folders_.begin(), folders_.end(),
                                 [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
  Forget(oldest);
}

void FolderNameIndex::Forget(std::map<FolderKey, Folder>::iterator folder) {
  ::inotify_rm_watch(notices_.get(), folder->second.watch);
  folderOfWatch_.erase(folder->second.watch);
  folders_.erase(folder);
}

void FolderNameIndex::ForgetAll() {
  folders_.clear();
  folderOfWatch_.clear();
  notices_.reset();
}

// A forked child shares the parent's instance: reading its notices would
// take them from the parent.
void FolderNameIndex::ForgetIfForked() {
  if (notices_.valid() && owner_ != ::getpid()) ForgetAll();
}

// Every change to a name in a watched folder has been noticed once the call
// that made it returns; each name noticed is looked at again as it is now.
void FolderNameIndex::ApplyNotices() {
  if (!notices_.valid()) return;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t length = ::read(notices_.get(), buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) continue;
    if (length < 0 && errno == EAGAIN) return;
    if (length <= 0) {
      ForgetAll();
      return;
    }
    for (ssize_t at = 0; at < length;) {
      const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
      if (notice->mask & IN_Q_OVERFLOW) {
        ForgetAll();
        return;
      }
      const auto watched = folderOfWatch_.find(notice->wd);
      if (watched == folderOfWatch_.end()) continue;
      const auto folder = folders_.find(watched->second);
      if (notice->mask & IN_IGNORED) {
        folders_.erase(folder);
        folderOfWatch_.erase(watched);
      } else if (notice->len != 0) {
        Recheck(folder->second, std::string(notice->name));
      }
    }
  }
}

// Looked at rather than taken from the notice: an exchange of two names
// is noticed as each leaving and arriving.
void FolderNameIndex::Recheck(Folder& folder, const std::string& name) {
  struct stat info {};
  const bool present =
      ::fstatat(folder.descriptor.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
  const std::u16string fold = FoldOfHostName(name);
  std::vector<std::string>& spellings = folder.names[fold];
  std::erase(spellings, name);
  if (present)
    spellings.push_back(name);
  else if (spellings.empty())
    folder.names.erase(fold);
}

}  // namespace platform::detail
