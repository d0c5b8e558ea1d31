/*
 * Carries out file operations on device paths, such as opening, listing, renaming and reading
 * whole files, on the host's file system. Those that take a path pass it through Resolve first,
 * which yields a HostPath, and the ones that make, rename or remove then work on its folder
 * descriptor and last name instead of looking the path up again. A failed path operation gives
 * false or -1 and leaves the reason in errno, so clean-up that could change errno saves it first.
 * The functions at the end work on a descriptor that is already open.
 */
#include "platform/device_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "DevicePath.h"
#include "HostDescriptor.h"
#include "HostError.h"
#include "HostFileWrites.h"
#include "platform/host_file_calls.h"
#include "platform/kernel.h"
#include "platform/memory_pages.h"

namespace platform {
namespace {

// Resolves a narrow device path; false with errno set.
bool Resolve(const std::string& devicePath, detail::HostPath& target) {
  const std::u16string wide = Ansi1252ToUtf16(devicePath);
  // A C string ends at its first NUL, so the host could otherwise be given a shorter name than the
  // one asked for.
  if (wide.find(u'\0') != std::u16string::npos) {
    errno = EINVAL;
    return false;
  }
  switch (detail::ResolveDevicePath(wide, target)) {
    case ERROR_SUCCESS:
      // A path can resolve although what should hold its last name is no folder. That is refused
      // here as not found.
      if (target.parentIsFolder) return true;
      errno = ENOENT;
      return false;
    case ERROR_ACCESS_DENIED:
      errno = EACCES;
      return false;
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      return false;
    default:
      errno = EINVAL;
      return false;
  }
}

// O_RDONLY is 0 on Linux and cannot be tested as a bit, so the access mode is masked out and
// compared. O_RDWR counts as writing.
bool Writes(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

// A readable descriptor of the device folder `devicePath`.
int OpenFolder(const std::string& devicePath, int flags) {
  detail::HostPath target;
  if (!Resolve(devicePath, target)) return -1;
  return detail::OpenResolved(target, flags | O_DIRECTORY);
}

// Reads `size` bytes into `bytes`, again after an interrupted read.
bool ReadExactly(int fd, unsigned char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, bytes + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    // The file ended before the size that was measured, so it has become shorter since. Without
    // this exit the loop would never end, as each further read gives 0 again; errno is set by hand
    // because such a read is no failure.
    if (got == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool ReadOpenFile(int fd, const std::function<void*(std::size_t)>& room) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  // Some file systems give an empty folder no size, which no read would refuse.
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  // `room` is called once, after the file is known to be readable as one, and must give at least
  // `size` writable bytes. What is added to the file after the size was taken is not read.
  auto* bytes = static_cast<unsigned char*>(room(size));
  FaultInLargeBuffer(bytes, size);
  return ReadExactly(fd, bytes, size);
}

}  // namespace

int OpenDeviceDescriptor(const std::string& devicePath, int flags, unsigned mode) {
  detail::HostPath target;
  if (!Resolve(devicePath, target)) return -1;
  return Writes(flags) ? detail::OpenResolvedForWrite(target, flags, mode) : detail::OpenResolved(target, flags, mode);
}

int CreateDeviceFileForWriting(const std::string& devicePath, unsigned mode) {
  // With O_NOFOLLOW a link as the last name makes the open fail instead of emptying the link's
  // target. O_CLOEXEC closes the descriptor when the process starts another program.
  return OpenDeviceDescriptor(devicePath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool StatDevicePath(const std::string& devicePath, struct stat& info) {
  detail::HostPath target;
  return Resolve(devicePath, target) && detail::StatResolved(target, info);
}

bool DevicePathExists(const std::string& devicePath) {
  struct stat info {};
  return StatDevicePath(devicePath, info);
}

bool IsDeviceFolder(const std::string& devicePath) {
  struct stat info {};
  return StatDevicePath(devicePath, info) && S_ISDIR(info.st_mode);
}

bool MakeDeviceFolder(const std::string& devicePath, unsigned mode) {
  detail::HostPath target;
  if (!Resolve(devicePath, target)) return false;
  // The root has no last name to create within a folder, and it already exists, hence EEXIST.
  if (target.isRoot) {
    errno = EEXIST;
    return false;
  }
  return detail::MakeFolderInFolder(target.folder.get(), target.leaf, mode);
}

// The list is emptied first, so no earlier names remain after a failure. Names come in the order
// the host gives them, unsorted.
bool ListDeviceFolder(const std::string& devicePath, std::vector<std::string>& names) {
  names.clear();
  const int fd = OpenFolder(devicePath, O_RDONLY);
  if (fd < 0) return false;
  // On success the DIR owns the descriptor and closedir closes it; only when fdopendir fails does
  // it have to be closed by hand.
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::fdopendir(fd), ::closedir);
  if (!folder) {
    ::close(fd);
    return false;
  }
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  return true;
}

bool RenameDeviceFile(const std::string& from, const std::string& to, bool replace, bool durable) {
  detail::HostPath source;
  detail::HostPath target;
  if (!Resolve(from, source) || !Resolve(to, target)) return false;
  if (source.isRoot || target.isRoot) {
    errno = EACCES;
    return false;
  }
  // RENAME_NOREPLACE makes the test for an existing target and the rename one step. With
  // `durable`, false can also mean that the rename was done and only the sync of the target's
  // folder failed.
  return detail::RenameInFolders(source.folder.get(), source.leaf, target.folder.get(), target.leaf,
                                 replace ? 0 : RENAME_NOREPLACE) &&
         (!durable || detail::SyncFolder(target.folder.get()));
}

bool RemoveDeviceFile(const std::string& devicePath) {
  detail::HostPath target;
  if (!Resolve(devicePath, target)) return false;
  if (target.isRoot) {
    errno = EACCES;
    return false;
  }
  return detail::RemoveInFolder(target.folder.get(), target.leaf);
}

bool SyncDeviceFolder(const std::string& devicePath) {
  const int fd = OpenFolder(devicePath, O_PATH);
  if (fd < 0) return false;
  const bool synced = detail::SyncFolder(fd);
  // Closing may change errno, and the caller needs the one left by the sync.
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

bool ReadWholeDeviceFile(const std::string& devicePath, const std::function<void*(std::size_t)>& room) {
  // Closed too when `room` throws.
  detail::HostDescriptor fd(OpenDeviceDescriptor(devicePath, O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return false;
  const bool read = ReadOpenFile(fd.get(), room);
  const int error = errno;
  fd.reset();
  errno = error;
  return read;
}

DWORD DeviceCallError(int error) { return detail::ErrorFromErrno(error); }

bool WriteToDescriptor(int fd, const void* data, std::size_t size) {
  return detail::WriteWholeThroughCalls(fd, data, size);
}

bool SyncDescriptor(int fd) { return HostFileCalls::Get().Sync(fd) == 0; }

// The result matters after writing, since some file systems report a failed write only at the
// close.
bool CloseDescriptor(int fd) { return HostFileCalls::Get().Close(fd) == 0; }

// Only starts the writing and does not wait for it, so SyncDescriptor is still needed before the
// data counts as stored. A length of 0 means up to the end of the file.
void StartDescriptorWriteBack(int fd) { ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

}  // namespace platform
