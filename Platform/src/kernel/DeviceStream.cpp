/*
 * Opens standard file streams on device paths, reporting failure through both the stream's failbit
 * and the last error. The path is resolved and checked first and the file opened as a descriptor;
 * the stream then opens that descriptor's entry under /proc/self/fd, so the name is not looked up
 * a second time. Narrow paths are converted from Windows-1252 to UTF-16 on the way in.
 */
#include "platform/device_stream.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "DevicePath.h"
#include "HostError.h"
#include "platform/kernel.h"

namespace platform {
namespace {

bool Writes(std::ios::openmode mode) {
  return (mode & (std::ios::out | std::ios::app | std::ios::trunc)) != 0;
}

// The open(2) flags of what a file stream opened with `mode` does.
int OpenFlags(std::ios::openmode mode) {
  const bool in = (mode & std::ios::in) != 0;
  const bool out = (mode & (std::ios::out | std::ios::app)) != 0;
  if (!out) return O_RDONLY;
  int flags = in ? O_RDWR : O_WRONLY;
  // Reading and writing together, without trunc or app, needs an existing file, as with a standard
  // fstream; writing alone creates it. Truncation is left to the stream's own open.
  if ((mode & std::ios::trunc) || (mode & std::ios::app) || !in) flags |= O_CREAT;
  return flags;
}

// Checks the path as CreateFileW would and opens the file: a descriptor
// of it in `fd`.
DWORD OpenForStream(const std::u16string& devicePath, std::ios::openmode mode, detail::HostDescriptor& fd) {
  if (devicePath.find(u'\0') != std::u16string::npos) return ERROR_INVALID_NAME;
  detail::HostPath target;
  if (DWORD error = detail::ResolveDevicePath(devicePath, target)) return error;
  if (target.isRoot || target.leafLinkEscapes) return ERROR_ACCESS_DENIED;
  if (!target.parentIsFolder) return ERROR_PATH_NOT_FOUND;
  struct stat info {};
  // `info` is filled only when this is true, so the later checks test it before reading the mode.
  bool exists = target.exists && detail::StatResolved(target, info);
  if (exists && S_ISDIR(info.st_mode)) return ERROR_ACCESS_DENIED;
  // Tested by hand because a privileged user's open would succeed on a read-only file.
  if (exists && Writes(mode) && (info.st_mode & S_IWUSR) == 0) return ERROR_ACCESS_DENIED;
  // A missing file passes when writing; OpenFlags then settles whether the open creates it or
  // fails.
  if (!exists && !Writes(mode)) return ERROR_FILE_NOT_FOUND;
  fd.reset(detail::OpenResolved(target, OpenFlags(mode), 0666));
  return fd.valid() ? ERROR_SUCCESS : detail::ErrorFromErrno(errno);
}

template <class Stream>
bool Open(Stream& stream, const std::u16string& devicePath, std::ios::openmode mode) {
  // A standard stream refuses to open while it is open. The old file is therefore closed even when
  // the new one then fails.
  if (stream.is_open()) stream.close();
  detail::HostDescriptor fd;
  if (DWORD error = OpenForStream(devicePath, mode, fd)) {
    stream.setstate(std::ios::failbit);
    SetLastError(error);
    return false;
  }
  // Cleared so that a stream failure that sets no errno becomes ERROR_ACCESS_DENIED and not some
  // earlier call's error.
  errno = 0;
  stream.clear();
  // The file opened above, whatever its name leads to by now.
  stream.open("/proc/self/fd/" + std::to_string(fd.get()), mode);
  if (!stream.is_open()) {
    stream.setstate(std::ios::failbit);
    SetLastError(errno ? detail::ErrorFromErrno(errno) : ERROR_ACCESS_DENIED);
    return false;
  }
  SetLastError(ERROR_SUCCESS);
  return true;
}

}  // namespace

bool OpenDeviceFile(std::fstream& stream, const std::u16string& devicePath, std::ios::openmode mode) {
  return Open(stream, devicePath, mode);
}
bool OpenDeviceFile(std::ifstream& stream, const std::u16string& devicePath, std::ios::openmode mode) {
  // An ifstream adds this flag itself; adding it here makes the checks see the mode the stream
  // will use.
  return Open(stream, devicePath, mode | std::ios::in);
}
bool OpenDeviceFile(std::ofstream& stream, const std::u16string& devicePath, std::ios::openmode mode) {
  return Open(stream, devicePath, mode | std::ios::out);
}
bool OpenDeviceFile(std::fstream& stream, const std::string& devicePath, std::ios::openmode mode) {
  return Open(stream, Ansi1252ToUtf16(devicePath), mode);
}
bool OpenDeviceFile(std::ifstream& stream, const std::string& devicePath, std::ios::openmode mode) {
  return Open(stream, Ansi1252ToUtf16(devicePath), mode | std::ios::in);
}
bool OpenDeviceFile(std::ofstream& stream, const std::string& devicePath, std::ios::openmode mode) {
  return Open(stream, Ansi1252ToUtf16(devicePath), mode | std::ios::out);
}

}  // namespace platform
