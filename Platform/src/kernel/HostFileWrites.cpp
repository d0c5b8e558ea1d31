/*
 * Carries out the steps of a durable write: create a temporary file, write, sync and close it,
 * rename it, sync the folder. Steps that act on names first ask the installed HostFileCalls
 * through Allowed, while writes, syncs and closes of files go through its methods. Failures come
 * back as false or -1 with the reason in errno, so the code takes care that later calls do not
 * overwrite it.
 */
#include "HostFileWrites.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/atomic_file.h"

namespace platform::detail {
namespace {

bool WriteWhole(HostFileCalls& calls, int fd, const void* data, std::size_t size) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = calls.Write(fd, next, size);
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure too, since going on would loop without progress.
    if (written <= 0) return false;
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Refuses a step the installed calls do not allow, with the errno they set.
bool Allowed(HostFileCalls::Step step) {
  // errno is cleared first so that a refusal which sets none can be told apart and given EIO; when
  // the step is allowed, the caller's value is put back.
  const int before = errno;
  errno = 0;
  if (HostFileCalls::Get().Allows(step)) {
    errno = before;
    return true;
  }
  if (errno == 0) errno = EIO;
  return false;
}

std::string UniqueLetters() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  // sizeof counts the 62 characters and the closing null, 63 in all, so the last index picked is
  // 61, the '9'.
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  std::string letters(6, ' ');
  for (char& letter : letters) letter = kLetters[pick(random)];
  return letters;
}

}  // namespace

bool WriteWholeToHost(int fd, const void* data, std::size_t size) {
  // A host object of its own, so calls installed by a test do not affect this form.
  static HostFileCalls host;
  return WriteWhole(host, fd, data, size);
}

bool WriteWholeThroughCalls(int fd, const void* data, std::size_t size) {
  return WriteWhole(HostFileCalls::Get(), fd, data, size);
}

bool SyncAndCloseThroughCalls(int fd) {
  HostFileCalls& calls = HostFileCalls::Get();
  const bool synced = calls.Sync(fd) == 0;
  // Close may change errno; when both fail, the sync's error is the one reported.
  const int syncError = errno;
  const bool closed = calls.Close(fd) == 0;
  if (!synced) errno = syncError;
  return synced && closed;
}

int CreateTemporaryBeside(const HostPath& target, std::string& name) {
  if (!target.folder.valid()) {
    errno = ENOENT;
    return -1;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!Allowed(HostFileCalls::Step::kCreate)) return -1;
    name = AtomicTemporaryName(NameInFolder(target), UniqueLetters());
    const int fd = ::openat(target.folder.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a name already taken is worth another try with new letters; after 100 such clashes
    // errno is still EEXIST.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int OpenResolvedForWrite(const HostPath& target, int flags, mode_t mode) {
  if (!Allowed(HostFileCalls::Step::kCreate)) return -1;
  return OpenResolved(target, flags, mode);
}

bool RenameInFolders(int fromFolder, const std::string& from, int toFolder, const std::string& to, unsigned flags) {
  return Allowed(HostFileCalls::Step::kRename) &&
         ::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), flags) == 0;
}

bool RemoveInFolder(int folder, const std::string& name, int flags) {
  return Allowed(HostFileCalls::Step::kRemove) && ::unlinkat(folder, name.c_str(), flags) == 0;
}

bool MakeFolderInFolder(int folder, const std::string& name, mode_t mode) {
  return Allowed(HostFileCalls::Step::kMakeFolder) && ::mkdirat(folder, name.c_str(), mode) == 0;
}

bool SyncFolder(int folder) {
  if (!Allowed(HostFileCalls::Step::kSyncFolder)) return false;
  // fsync does not work on an O_PATH descriptor, so the folder is opened again for reading.
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

}  // namespace platform::detail
