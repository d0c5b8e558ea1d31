#include "DevicePath.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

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

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry of `folder` that equals `name` without regard to case: the
// exact spelling when present, else the first in byte order; `info` its
// lstat.
bool FindEntry(const std::string& folder, std::u16string_view name, const std::string& nameUtf8,
               std::string& found, struct stat& info) {
  if (::lstat((folder + "/" + nameUtf8).c_str(), &info) == 0) {
    found = nameUtf8;
    return true;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return false;
  bool any = false;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view candidate(entry->d_name);
    if (candidate == "." || candidate == "..") continue;
    if (SameNameNoCase(candidate, name) && (!any || candidate < found)) {
      found = std::string(candidate);
      any = true;
    }
  }
  return any && ::lstat((folder + "/" + found).c_str(), &info) == 0;
}

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool IsInside(const std::string& path, const std::string& root) {
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          (root == "/" || path[root.size()] == '/'));
}

// Whether the link at `path` (below the device root) leads to a place
// inside the root; `realRoot` is the root's real path, found on first use.
bool LinkStaysInside(const std::string& path, const std::string& root, std::string& realRoot) {
  if (realRoot.empty()) realRoot = RealPath(root);
  const std::string target = RealPath(path);
  return !realRoot.empty() && !target.empty() && IsInside(target, realRoot);
}

}  // namespace

char16_t FoldNameChar(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c < 0x80) return c;
  return platform::FoldCaseWide(c);
}

bool SameNameNoCase(std::string_view hostName, std::u16string_view deviceName) {
  std::u16string host = platform::Utf8ToUtf16(std::string(hostName));
  if (host.size() != deviceName.size()) return false;
  for (size_t i = 0; i < host.size(); ++i)
    if (FoldNameChar(host[i]) != FoldNameChar(deviceName[i])) return false;
  return true;
}

// Without "..", a path of entries that are no links stays below the root;
// only a link needs its real path, checked each time, since a folder can
// be swapped for a link at any moment.
DWORD ResolveDevicePath(std::u16string_view devicePath, HostPath& out, LastComponent last) {
  out = HostPath{};
  std::vector<std::u16string_view> parts;
  if (DWORD error = SplitComponents(devicePath, last, parts)) return error;

  const std::string root = platform::DeviceRoot();
  std::string realRoot;
  std::string current = root;
  bool inFolder = true;  // `current` is an existing folder
  out.isRoot = parts.empty();
  out.parent = root;
  out.parentIsFolder = true;
  out.exists = out.isRoot;

  for (size_t i = 0; i < parts.size(); ++i) {
    const bool isLast = i + 1 == parts.size();
    std::string name = platform::Utf16ToUtf8(std::u16string(parts[i]));
    if (isLast) {
      out.parent = current;
      out.parentIsFolder = inFolder;
    }
    std::string found;
    struct stat info {};
    bool match = inFolder && !(isLast && last == LastComponent::Pattern) &&
                 FindEntry(current, parts[i], name, found, info);
    current += "/" + (match ? found : name);
    const bool isLink = match && S_ISLNK(info.st_mode);
    if (isLast) {
      out.givenLeaf = name;
      out.leaf = match ? found : name;
      out.exists = match;
      if (isLink) out.leafLinkEscapes = !LinkStaysInside(current, root, realRoot);
    } else if (isLink) {
      inFolder = IsFolder(current);
      if (inFolder && !LinkStaysInside(current, root, realRoot)) return ERROR_ACCESS_DENIED;
    } else {
      inFolder = match && S_ISDIR(info.st_mode);
    }
  }
  out.path = current;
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

bool DevicePathToHostPath(const std::string& devicePathUtf8, std::string& hostPath) {
  if (devicePathUtf8.find('\0') != std::string::npos) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  return DevicePathToHostPath(Utf8ToUtf16(devicePathUtf8), hostPath);
}

}  // namespace platform
