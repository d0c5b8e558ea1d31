/*
 * Routes file steps through a replaceable object: Get gives the installed one, or the plain host
 * calls when none is installed.
 */
#include "platform/host_file_calls.h"

#include <unistd.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<HostFileCalls*> installed{nullptr};

}  // namespace

bool HostFileCalls::Allows(Step) { return true; }

ssize_t HostFileCalls::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

int HostFileCalls::Sync(int fd) { return ::fsync(fd); }

int HostFileCalls::Close(int fd) { return ::close(fd); }

HostFileCalls& HostFileCalls::Get() {
  static HostFileCalls host;
  HostFileCalls* calls = installed.load();
  return calls != nullptr ? *calls : host;
}

}  // namespace platform

namespace platform::test {

// Returns the object installed before, so that the caller can put it back; nullptr restores the
// host calls.
HostFileCalls* SetHostFileCalls(HostFileCalls* calls) { return installed.exchange(calls); }

}  // namespace platform::test
