/*
 * Takes a sorted snapshot of the entries in one folder that match a wildcard pattern, then hands
 * them out one at a time. The constructor does all the reading, matching and sorting; Next only
 * moves an index through the result, so later changes in the folder don't show. Names are compared
 * as UTF-16 with their case folded.
 */
#include "FindObject.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "DevicePath.h"
#include "HostFileInfo.h"

namespace platform::detail {
namespace {

// Goes back only to the latest '*', which is enough, as an earlier one never needs to take more.
// "abcb" against "*b": the first 'b' matches but 'c' is left over, so the star grows to "abc" and
// the last 'b' ends both.
bool MatchFrom(std::u16string_view name, std::u16string_view pattern) {
  size_t n = 0, p = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || FoldNameChar(pattern[p]) == FoldNameChar(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::u16string_view::npos) {
      // Gives the star one more character and tries the rest of the pattern again from there.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

std::u16string Folded(const char16_t* name) {
  std::u16string folded;
  for (; *name; ++name) folded.push_back(FoldNameChar(*name));
  return folded;
}

bool BySortedName(const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
  std::u16string fa = Folded(a.cFileName), fb = Folded(b.cFileName);
  if (fa != fb) return fa < fb;
  // Names that differ only in case fold to the same text; comparing them as spelled keeps the
  // order fixed.
  return std::u16string_view(a.cFileName) < std::u16string_view(b.cFileName);
}

WIN32_FIND_DATAW EntryData(const std::u16string& name, const struct stat& info) {
  WIN32_FIND_DATAW data{};
  data.dwFileAttributes = AttributesFromStat(info);
  // struct stat holds no creation time, so the last write stands in for it.
  data.ftCreationTime = FileTimeFromTimespec(info.st_mtim);
  data.ftLastAccessTime = FileTimeFromTimespec(info.st_atim);
  data.ftLastWriteTime = FileTimeFromTimespec(info.st_mtim);
  // A folder's size stays 0 from the initializer.
  if (!S_ISDIR(info.st_mode)) {
    auto size = static_cast<ULONGLONG>(info.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  }
  // A longer name is cut to leave room for the closing zero.
  size_t chars = std::min(name.size(), static_cast<size_t>(MAX_PATH - 1));
  std::copy_n(name.data(), chars, data.cFileName);
  data.cFileName[chars] = 0;
  return data;
}

}  // namespace

bool FindObject::Matches(std::u16string_view name, std::u16string_view pattern) {
  if (MatchFrom(name, pattern)) return true;
  // "README" fails against "*.*" for want of a dot; without the last two characters the pattern is
  // "*", which matches.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" &&
      name.find(u'.') == std::u16string_view::npos)
    return MatchFrom(name, pattern.substr(0, pattern.size() - 2));
  return false;
}

FindObject::FindObject(int folder, const std::u16string& pattern, bool withDotEntries) {
  // A descriptor of its own, since closedir closes the one it was given; `folder` stays the
  // caller's and is still used for fstatat. On failure the list stays empty and the first Next
  // returns false.
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listing), ::closedir);
  if (!dir) {
    ::close(listing);
    return;
  }
  std::vector<WIN32_FIND_DATAW> dots, names;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string hostName = entry->d_name;
    bool isDot = hostName == "." || hostName == "..";
    if (isDot && !withDotEntries) continue;
    std::u16string name = Utf8ToUtf16(hostName);
    if (!Matches(name, pattern)) continue;
    struct stat info {};
    // Follows a link first; one whose target is gone is described as the link itself. An entry
    // that vanished since it was read fails both and is left out.
    if (::fstatat(folder, hostName.c_str(), &info, 0) != 0 &&
        ::fstatat(folder, hostName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    (isDot ? dots : names).push_back(EntryData(name, info));
  }
  // Sorted apart from the names, because a name may begin with a character that sorts before '.'.
  std::sort(dots.begin(), dots.end(), BySortedName);  // "." before ".."
  std::sort(names.begin(), names.end(), BySortedName);
  entries_ = std::move(dots);
  entries_.insert(entries_.end(), names.begin(), names.end());
}

bool FindObject::Next(WIN32_FIND_DATAW& data) {
  if (next_ >= entries_.size()) return false;
  data = entries_[next_++];
  return true;
}

}  // namespace platform::detail
