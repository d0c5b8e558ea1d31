/*
 * Finds the host file behind a device path so that it can be started or loaded, and turns host
 * paths back into device paths. Going in, a path is resolved and opened once, and callers receive
 * that descriptor or its "/proc/self/fd/N" name, so later changes to the folders do not matter.
 * Going back, real paths are compared with the real path of the root, and the running program's
 * path is worked out from how it was started.
 */
#include "DeviceProgram.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

#include "DevicePath.h"
#include "platform/kernel.h"

namespace platform::detail {
namespace {

constexpr char16_t kExe[] = u".exe";

// The length check keeps the pointer below from landing before the start of the string.
bool EndsWithExe(const std::u16string& path) {
  if (path.size() < 4) return false;
  return CompareNoCaseWide(path.c_str() + path.size() - 4, kExe) == 0;
}

// The file at a device path, opened from the root's descriptor; invalid
// when there is none, or it is no file.
HostDescriptor OpenFile(const std::u16string& devicePath, struct stat& info, std::string& hostPath) {
  HostPath resolved;
  if (ResolveDevicePath(devicePath, resolved) != ERROR_SUCCESS || !resolved.exists) return HostDescriptor();
  HostDescriptor file(OpenResolvedProgramFile(resolved));
  // The type is read from the open descriptor, not from the path, so the file checked is the file
  // returned.
  if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return HostDescriptor();
  hostPath = resolved.path;
  return file;
}

HostDescriptor OpenExecutable(const std::u16string& devicePath, std::string& hostPath) {
  struct stat info {};
  HostDescriptor file = OpenFile(devicePath, info, hostPath);
  // access takes only a path, so it reaches the open file through its descriptor's path. hostPath
  // is already set by then, even when this test fails.
  if (file.valid() && ::access(DescriptorPath(file.get()).c_str(), X_OK) != 0) return HostDescriptor();
  return file;
}

// Empty when the path does not exist or cannot be resolved; callers test for that.
std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

// argv[0] of this process as it was started.
std::string StartedAs() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string first;
  // The arguments in cmdline are each ended by a NUL, so reading up to the first one gives
  // argv[0].
  std::getline(in, first, '\0');
  return first;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The loader keeps the descriptor's path as one of the library's names:
// each file's descriptor stays open for good, so that no other file is
// ever reached by that path.
std::string DeviceLibraryPath(const std::u16string& devicePath) {
  static std::mutex mutex;
  // Allocated and never deleted, so no destructor at exit takes the descriptors away from paths
  // still in use.
  static auto* kept = new std::map<std::pair<dev_t, ino_t>, HostDescriptor>;
  struct stat info {};
  std::string hostPath;
  HostDescriptor file = OpenFile(devicePath, info, hostPath);
  if (!file.valid()) return {};
  std::lock_guard lock(mutex);
  // Keyed by device and inode: a file asked for again, even by another path, gets the descriptor
  // kept first and so the same path. try_emplace then leaves the new descriptor in `file`.
  auto [found, added] = kept->try_emplace({info.st_dev, info.st_ino}, std::move(file));
  return DescriptorPath(found->second.get());
}

// For example "Tool " becomes "\Windows\Tool.exe"; "\Windows\Tool" is tried first, then
// "\Windows\Tool.exe". `program` is written only on success.
DWORD FindDeviceProgram(const std::u16string& given, DeviceProgram& program) {
  std::u16string path = given;
  while (!path.empty() && (path.back() == u' ' || path.back() == u'\t')) path.pop_back();
  if (path.empty()) return ERROR_PATH_NOT_FOUND;
  if (path.find_first_of(u"\\/") == std::u16string::npos) path = u"\\Windows\\" + path;
  if (path.front() != u'\\' && path.front() != u'/') path = u"\\" + path;
  if (!EndsWithExe(path)) {
    // Another extension is no program; none at all means ".exe".
    const size_t dot = path.rfind(u'.');
    // Always found, as the path has a separator by now. A dot before it belongs to a folder: in
    // "\A.b\Tool" the dot is at 2 and the separator at 4, so ".exe" is added.
    const size_t separator = path.find_last_of(u"\\/");
    if (dot != std::u16string::npos && dot > separator) return ERROR_FILE_NOT_FOUND;
    path += kExe;
  }
  const std::u16string stem = path.substr(0, path.size() - 4);
  std::string host;
  // Sorts out paths that cannot be mapped at all. A missing file passes here and is reported as
  // ERROR_FILE_NOT_FOUND below.
  if (!DevicePathToHostPath(stem, host)) return ERROR_PATH_NOT_FOUND;
  HostDescriptor file = OpenExecutable(stem, host);
  if (!file.valid()) file = OpenExecutable(path, host);
  if (!file.valid()) return ERROR_FILE_NOT_FOUND;
  // Keeps the ".exe" even when the file opened has none.
  program.devicePath = path;
  program.hostPath = host;
  program.file = std::move(file);
  return ERROR_SUCCESS;
}

std::u16string DevicePathOfHostPath(const std::string& hostPath) {
  // Both sides are compared as real paths, so a root that is itself reached through a link still
  // matches.
  const std::string root = RealPath(DeviceRoot());
  const size_t slash = hostPath.rfind('/');
  if (root.empty() || slash == std::string::npos) return {};
  const std::string folder = RealPath(slash == 0 ? "/" : hostPath.substr(0, slash));
  const std::string leaf = hostPath.substr(slash + 1);
  if (folder.empty() || leaf.empty() || leaf == "." || leaf == "..") return {};
  std::string relative;
  // With root "/r", folder "/r/A" and leaf "B" give "\A\B". The comparison includes the slash
  // after the root, so "/rest" is not taken as below it.
  if (folder == root) {
    relative = "/" + leaf;
  } else if (folder.compare(0, root.size() + 1, root + "/") == 0) {
    relative = folder.substr(root.size()) + "/" + leaf;
  } else {
    return {};
  }
  std::u16string device = Utf8ToUtf16(relative);
  for (char16_t& c : device)
    if (c == u'/') c = u'\\';
  return device;
}

std::u16string CurrentProgramDevicePath() {
  std::string started = StartedAs();
  // Without a slash the program was found by a search, and argv[0] says nothing about its folder.
  if (started.find('/') != std::string::npos) {
    if (started.front() != '/') {
      char cwd[PATH_MAX];
      if (getcwd(cwd, sizeof cwd) != nullptr) started = std::string(cwd) + "/" + started;
    }
    std::u16string device = DevicePathOfHostPath(started);
    if (!device.empty()) return EndsWithExe(device) ? device : device + kExe;
  }
  // Reached when argv[0] gives no place below the root. The link names the real executable, so
  // "/x/Tool" is reported as "\Windows\Tool.exe".
  std::string self = RealPath("/proc/self/exe");
  if (self.empty()) self = started;
  return u"\\Windows\\" + Utf8ToUtf16(BaseName(self)) + kExe;
}

}  // namespace platform::detail
