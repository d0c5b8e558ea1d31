#include "platform/device_stream.h"

#include <sys/stat.h>

#include <cerrno>

#include "DevicePath.h"
#include "HostError.h"
#include "platform/kernel.h"

namespace platform {
namespace {

bool Writes(std::ios::openmode mode) {
  return (mode & (std::ios::out | std::ios::app | std::ios::trunc)) != 0;
}

// Checks the path as CreateFileW would and gives the host path to open.
DWORD HostPathForStream(const std::u16string& devicePath, std::ios::openmode mode, std::string& host) {
  if (devicePath.find(u'\0') != std::u16string::npos) return ERROR_INVALID_NAME;
  detail::HostPath target;
  if (DWORD error = detail::ResolveDevicePath(devicePath, target)) return error;
  if (target.isRoot || target.leafLinkEscapes) return ERROR_ACCESS_DENIED;
  if (!target.parentIsFolder) return ERROR_PATH_NOT_FOUND;
  struct stat info {};
  bool exists = target.exists && ::stat(target.path.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return ERROR_ACCESS_DENIED;
  if (exists && Writes(mode) && (info.st_mode & S_IWUSR) == 0) return ERROR_ACCESS_DENIED;
  if (!exists && !Writes(mode)) return ERROR_FILE_NOT_FOUND;
  host = target.path;
  return ERROR_SUCCESS;
}

template <class Stream>
bool Open(Stream& stream, const std::u16string& devicePath, std::ios::openmode mode) {
  if (stream.is_open()) stream.close();
  std::string host;
  if (DWORD error = HostPathForStream(devicePath, mode, host)) {
    stream.setstate(std::ios::failbit);
    SetLastError(error);
    return false;
  }
  errno = 0;
  stream.clear();
  stream.open(host, mode);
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
