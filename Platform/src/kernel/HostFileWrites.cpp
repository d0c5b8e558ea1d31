#include "HostFileWrites.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::detail {

bool WriteWholeToHost(int fd, const void* data, std::size_t size) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, next, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool SyncHostPath(const std::string& path, int openFlags) {
  const int fd = ::open(path.c_str(), openFlags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

}  // namespace platform::detail
