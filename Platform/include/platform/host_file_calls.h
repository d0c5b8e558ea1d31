// The host calls beneath every durable write of the layer's device file
// primitives (platform/device_files.h) and of its atomic replacement
// (platform/atomic_file.h): tests install calls of their own to fail a step
// or cut a write short where the shipped code makes it.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform {

class HostFileCalls {
 public:
  // The steps that change the file system beside writes, syncs and closes.
  enum class Step { kCreate, kRename, kRemove, kSyncFolder, kMakeFolder };

  virtual ~HostFileCalls() = default;
  // Whether the step may be made; a step refused fails with the errno set
  // here (EIO when none), nothing done.
  virtual bool Allows(Step step);
  // As write(2), fsync(2) and close(2) on a descriptor opened for writing.
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Sync(int fd);
  virtual int Close(int fd);

  // The calls installed, else the host's own.
  static HostFileCalls& Get();
};

}  // namespace platform

namespace platform::test {

// Installs other host file calls (null: the host's own); the previous ones.
HostFileCalls* SetHostFileCalls(HostFileCalls* calls);

}  // namespace platform::test
