// Case-insensitive look-up of names in crowded folders. A folder's names
// are read once and then kept current from the host's change notices
// (inotify), so that a name that is not there costs no folder read.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "HostDescriptor.h"

namespace platform::detail {

class FolderNameIndex {
 public:
  // Folders with fewer entries are read at each look-up, as are all
  // folders where the host gives no change notices.
  static constexpr size_t kIndexedFrom = 256;
  // Indexed folders kept at once; the least recently used goes first.
  static constexpr size_t kMaxFolders = 32;

  static FolderNameIndex& ForProcess();

  // The entry of the open `folder` that equals `name` without regard to
  // case (as SameNameNoCase), the first in byte order; false when there is
  // none or the folder cannot be read.
  bool Find(int folder, std::u16string_view name, std::string& found);

  // Whether the folder `folder` is indexed (for tests).
  bool Indexed(int folder);

 private:
  using FolderKey = std::pair<dev_t, ino_t>;
  // Host names by their case fold.
  using NamesByFold = std::unordered_map<std::u16string, std::vector<std::string>>;
  struct Folder {
    HostDescriptor descriptor;
    int watch = -1;
    NamesByFold names;
    std::uint64_t lastUse = 0;
  };

  bool FindLocked(int folder, std::u16string_view name, std::string& found);
  const Folder* StartIndexing(int folder, const FolderKey& key);
  bool Watch(int folder, int& watch);
  void MakeRoomForOne();
  void Forget(std::map<FolderKey, Folder>::iterator folder);
  void ForgetAll();
  void ForgetIfForked();
  void ApplyNotices();
  void Recheck(Folder& folder, const std::string& name);

  std::mutex mutex_;
  HostDescriptor notices_;  // the inotify instance, made on first need
  pid_t owner_ = 0;         // the process that made it
  std::map<FolderKey, Folder> folders_;
  std::unordered_map<int, FolderKey> folderOfWatch_;
  std::uint64_t uses_ = 0;
};

}  // namespace platform::detail
