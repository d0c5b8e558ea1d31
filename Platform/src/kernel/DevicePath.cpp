#include "DevicePath.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <vector>

#include "FolderNameIndex.h"
#include "platform/kernel.h"

namespace platform::detail {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsForbiddenInName(char16_t c, bool pattern) {
  if (c < 0x20) return true;
  switch (c) {
    case u'<': case u'>': case u':': case u'"': case u'|':
      return true;
    case u'*': case u'?':
      return !pattern;
    default:
      return false;
  }
}

// Splits the path into components; "." is dropped.
DWORD SplitComponents(std::u16string_view path, LastComponent last,
                      std::vector<std::u16string_view>& parts) {
  if (path.empty()) return ERROR_PATH_NOT_FOUND;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::u16string_view part = path.substr(start, end - start);
    if (!part.empty() && part != u".") {
      if (part == u"..") return ERROR_ACCESS_DENIED;
      parts.push_back(part);
    }
    start = end + 1;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    bool pattern = last == LastComponent::Pattern && i + 1 == parts.size();
    for (char16_t c : parts[i])
      if (IsForbiddenInName(c, pattern)) return ERROR_INVALID_NAME;
    if (platform::Utf16ToUtf8(std::u16string(parts[i])).size() > NAME_MAX) return ERROR_INVALID_NAME;
  }
  return ERROR_SUCCESS;
}

// The entry of the folder `folder` that equals `name` without regard to
// case: the exact spelling when present, else the first in byte order;
// `info` its lstat.
bool FindEntry(int folder, std::u16string_view name, const std::string& nameUtf8, std::string& found,
               struct stat& info) {
  if (::fstatat(folder, nameUtf8.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    found = nameUtf8;
    return true;
  }
  return FolderNameIndex::ForProcess().Find(folder, name, found) &&
         ::fstatat(folder, found.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string Below(const std::string& folder, const std::string& name) {
  return folder == "." ? name : folder + "/" + name;
}

// Where the link `name` in `folder` (at `folderBeneath` from the root) leads,
// from the root; false when it leads out of it or cannot be read.
bool LinkBeneath(int folder, const std::string& folderBeneath, const std::string& name, std::string& beneath) {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlinkat(folder, name.c_str(), buffer, sizeof buffer - 1);
  if (length <= 0) return false;
  const std::string target(buffer, static_cast<size_t>(length));
  if (target[0] != '/') {
    beneath = Below(folderBeneath, target);
    return true;
  }
  // An absolute link may name a place inside the root.
  const std::string realRoot = RealPath(platform::DeviceRoot());
  if (realRoot.empty()) return false;
  if (target == realRoot) {
    beneath.assign(1, '.');
    return true;
  }
  if (target.size() <= realRoot.size() || target.compare(0, realRoot.size(), realRoot) != 0 ||
      target[realRoot.size()] != '/')
    return false;
  beneath = target.substr(realRoot.size() + 1);
  return true;
}

// Opens `beneath` from the root, links followed only while they stay below
// it; EACCES where one leads out, or where the host cannot keep a walk
// beneath (no openat2): then links are not followed at all.
int OpenBeneath(int root, const std::string& beneath, int flags, mode_t mode) {
  open_how how{};
  how.flags = static_cast<unsigned long long>(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const long fd = ::syscall(SYS_openat2, root, beneath.c_str(), &how, sizeof how);
  if (fd >= 0) return static_cast<int>(fd);
  if (errno == EXDEV || errno == ENOSYS || errno == EPERM || errno == E2BIG) errno = EACCES;
  return -1;
}

// Opens the link `name` in `folder` as `flags` ask, where it stays inside.
int OpenLink(const HostPath& at, int folder, const std::string& folderBeneath, const std::string& name, int flags,
             mode_t mode, std::string* beneath = nullptr) {
  std::string target;
  if (!LinkBeneath(folder, folderBeneath, name, target)) {
    errno = EACCES;
    return -1;
  }
  if (beneath) *beneath = target;
  return OpenBeneath(at.root.get(), target, flags, mode);
}

// Opens the folder `name` of `current` (at `beneath` from the root, moved
// on to the folder's place); invalid with errno set when it is none.
HostDescriptor OpenFolder(const HostPath& at, const HostDescriptor& current, std::string& beneath,
                          const std::string& name, bool isLink) {
  constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  if (!isLink) {
    beneath = Below(beneath, name);
    return HostDescriptor(::openat(current.get(), name.c_str(), kFolderFlags | O_NOFOLLOW));
  }
  std::string target;
  HostDescriptor folder(OpenLink(at, current.get(), beneath, name, kFolderFlags, 0, &target));
  beneath = target;
  return folder;
}

}  // namespace

int OpenResolved(const HostPath& target, int flags, mode_t mode) {
  if (!target.folder.valid()) {
    errno = ENOENT;
    return -1;
  }
  const std::string& name = NameInFolder(target);
  const int fd = ::openat(target.folder.get(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
  if (flags & O_NOFOLLOW) return fd;
  if (fd < 0 && errno != ELOOP) return fd;
  // With O_PATH a link opens as itself.
  struct stat info {};
  if (fd >= 0 && !((flags & O_PATH) && ::fstat(fd, &info) == 0 && S_ISLNK(info.st_mode))) return fd;
  if (fd >= 0) ::close(fd);
  // The last component is a link (perhaps since the path was resolved).
  return OpenLink(target, target.folder.get(), target.folderBeneath, name, flags, mode);
}

int OpenResolvedProgramFile(const HostPath& target) {
  if (!target.folder.valid() || target.isRoot) {
    errno = ENOENT;
    return -1;
  }
  return ::openat(target.folder.get(), NameInFolder(target).c_str(), O_PATH | O_CLOEXEC);
}

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool StatResolved(const HostPath& target, struct stat& info) {
  if (!target.folder.valid()) {
    errno = ENOENT;
    return false;
  }
  const std::string& name = NameInFolder(target);
  if (::fstatat(target.folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISLNK(info.st_mode)) return true;
  HostDescriptor linked(OpenLink(target, target.folder.get(), target.folderBeneath, name, O_PATH, 0));
  return linked.valid() && ::fstat(linked.get(), &info) == 0;
}

const std::string& NameInFolder(const HostPath& target) {
  static const std::string self = ".";
  return target.isRoot ? self : target.leaf;
}

char16_t FoldNameChar(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c < 0x80) return c;
  return platform::FoldCaseWide(c);
}

std::u16string FoldedName(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) c = FoldNameChar(c);
  return folded;
}

bool SameNameNoCase(std::string_view hostName, std::u16string_view deviceName) {
  std::u16string host = platform::Utf8ToUtf16(std::string(hostName));
  if (host.size() != deviceName.size()) return false;
  for (size_t i = 0; i < host.size(); ++i)
    if (FoldNameChar(host[i]) != FoldNameChar(deviceName[i])) return false;
  return true;
}

// Each folder is opened from the one before it, never through a link that
// leads out of the root, and the last component's folder is kept open:
// what is checked here is what the calls on the result work on.
DWORD ResolveDevicePath(std::u16string_view devicePath, HostPath& out, LastComponent last) {
  out = HostPath{};
  std::vector<std::u16string_view> parts;
  if (DWORD error = SplitComponents(devicePath, last, parts)) return error;

  const std::string root = platform::DeviceRoot();
  out.root.reset(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!out.root.valid()) return ERROR_PATH_NOT_FOUND;
  HostDescriptor current = out.root.Duplicate();
  std::string beneath = ".";
  std::string path = root;
  bool inFolder = current.valid();  // `current` is an existing folder
  out.isRoot = parts.empty();
  out.parent = root;
  out.parentIsFolder = inFolder;
  out.exists = out.isRoot;

  for (size_t i = 0; i < parts.size(); ++i) {
    const bool isLast = i + 1 == parts.size();
    std::string name = platform::Utf16ToUtf8(std::u16string(parts[i]));
    if (isLast) {
      out.parent = path;
      out.parentIsFolder = inFolder;
    }
    std::string found;
    struct stat info {};
    bool match = inFolder && !(isLast && last == LastComponent::Pattern) &&
                 FindEntry(current.get(), parts[i], name, found, info);
    path += "/" + (match ? found : name);
    const bool isLink = match && S_ISLNK(info.st_mode);
    if (isLast) {
      out.givenLeaf = name;
      out.leaf = match ? found : name;
      out.exists = match;
      if (isLink) {
        HostDescriptor linked(OpenLink(out, current.get(), beneath, found, O_PATH, 0));
        out.leafLinkEscapes = !linked.valid();
      }
    } else if (match && (isLink || S_ISDIR(info.st_mode))) {
      current = OpenFolder(out, current, beneath, found, isLink);
      inFolder = current.valid();
      if (!inFolder && isLink && errno == EACCES) return ERROR_ACCESS_DENIED;
    } else {
      inFolder = false;
      current.reset();
    }
  }
  if (out.parentIsFolder) {
    out.folder = std::move(current);
    out.folderBeneath = beneath;
  }
  out.path = path;
  return ERROR_SUCCESS;
}

}  // namespace platform::detail

namespace platform {

bool DevicePathToHostPath(const std::u16string& devicePath, std::string& hostPath) {
  detail::HostPath resolved;
  if (devicePath.find(u'\0') != std::u16string::npos) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  if (DWORD error = detail::ResolveDevicePath(devicePath, resolved)) {
    SetLastError(error);
    return false;
  }
  hostPath = resolved.path;
  return true;
}

bool IsOwnFile(const std::u16string& devicePath) {
  detail::HostPath resolved;
  if (devicePath.find(u'\0') != std::u16string::npos ||
      detail::ResolveDevicePath(devicePath, resolved) != ERROR_SUCCESS || !resolved.exists || !resolved.folder.valid())
    return false;
  struct stat info {};
  if (::fstatat(resolved.folder.get(), detail::NameInFolder(resolved).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

bool DevicePathToHostPath(const std::string& devicePathUtf8, std::string& hostPath) {
  if (devicePathUtf8.find('\0') != std::string::npos) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  return DevicePathToHostPath(Utf8ToUtf16(devicePathUtf8), hostPath);
}

}  // namespace platform
