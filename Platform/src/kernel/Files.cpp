// Open files: CreateFileW and the functions that work on its handles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>

#include "DevicePath.h"
#include "FileObject.h"
#include "HandleTable.h"
#include "HostError.h"
#include "platform/kernel.h"

using platform::detail::FileObject;
using platform::detail::HandleTable;

namespace {

// CreateFileW reports failure as INVALID_HANDLE_VALUE, where CreateEventW returns null.
HANDLE FailOpen(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

bool IsReadOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }

// Bytes WriteFile may still write before the storage counts as full; -1:
// no limit (tests set one).
std::atomic<long long> storageRoom{-1};

// ::write within the room left, failing with ENOSPC where none is.
ssize_t WriteWithinRoom(int fd, const char* bytes, size_t count) {
  // Threads may write at the same time, so room is claimed by compare-and-swap before the write.
  // With room 5 and count 8, 5 bytes go out and the room becomes 0; WriteFile then calls again for
  // the other 3 and gets ENOSPC.
  long long room = storageRoom.load();
  for (;;) {
    if (room < 0) return ::write(fd, bytes, count);
    if (room == 0) {
      errno = ENOSPC;
      return -1;
    }
    const long long taken = std::min<long long>(room, static_cast<long long>(count));
    // A failed exchange loads the current value into room, so the next round decides afresh.
    if (storageRoom.compare_exchange_weak(room, room - taken)) return ::write(fd, bytes, static_cast<size_t>(taken));
  }
}

// Asking for neither access still opens the file, as O_RDONLY; the FileObject made in CreateFileW
// then refuses both reading and writing.
int OpenFlags(DWORD access) {
  bool read = (access & GENERIC_READ) != 0;
  bool write = (access & GENERIC_WRITE) != 0;
  int flags = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  return flags | O_CLOEXEC;
}

// Checks what the creation disposition asks against what exists and adds
// the matching open flags. Returns ERROR_SUCCESS or the error to report.
DWORD DispositionFlags(DWORD creation, bool exists, DWORD access, int& flags) {
  switch (creation) {
    case CREATE_NEW:
      if (exists) return ERROR_FILE_EXISTS;
      // O_EXCL makes the open itself fail if the file has appeared since exists was determined.
      flags |= O_CREAT | O_EXCL;
      return ERROR_SUCCESS;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      return ERROR_SUCCESS;
    case OPEN_EXISTING:
      return exists ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      return ERROR_SUCCESS;
    case TRUNCATE_EXISTING:
      if (!(access & GENERIC_WRITE)) return ERROR_INVALID_PARAMETER;
      if (!exists) return ERROR_FILE_NOT_FOUND;
      flags |= O_TRUNC;
      return ERROR_SUCCESS;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

// CREATE_ALWAYS counts even without GENERIC_WRITE, because it asks for an existing file to be
// truncated.
bool Modifies(DWORD access, DWORD creation) {
  return (access & GENERIC_WRITE) || creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING;
}

// The returned pointer shares ownership, so the descriptor stays open for the whole call even if
// the handle is closed meanwhile.
std::shared_ptr<FileObject> FindFile(HANDLE file) {
  auto object = HandleTable::Instance().FindAs<FileObject>(file);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace

// The path, the entry and the disposition are checked before the open, so a call refused by these
// checks changes nothing on the host. On success a FileObject takes over the descriptor and
// remembers the access asked for, which the functions below test.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD /*shareMode*/, LPSECURITY_ATTRIBUTES,
                   DWORD creation, DWORD flagsAndAttributes, HANDLE /*templateFile*/) {
  if (!path) return FailOpen(ERROR_INVALID_PARAMETER);
  platform::detail::HostPath target;
  if (DWORD error = platform::detail::ResolveDevicePath(path, target)) return FailOpen(error);
  if (target.isRoot || target.leafLinkEscapes) return FailOpen(ERROR_ACCESS_DENIED);
  if (!target.parentIsFolder) return FailOpen(ERROR_PATH_NOT_FOUND);

  struct stat info {};
  bool exists = target.exists && platform::detail::StatResolved(target, info);
  if (target.exists && !exists) return FailOpen(ERROR_FILE_NOT_FOUND);  // a dangling link
  if (exists && S_ISDIR(info.st_mode)) return FailOpen(ERROR_ACCESS_DENIED);
  if (exists && Modifies(access, creation) && IsReadOnlyMode(info.st_mode))
    return FailOpen(ERROR_ACCESS_DENIED);

  int flags = OpenFlags(access);
  if (DWORD error = DispositionFlags(creation, exists, access, flags)) return FailOpen(error);
  mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_TEMPORARY) ? 0600 : 0666;
  // The mode counts only for a file this call creates: with the read-only attribute 0666 becomes
  // 0444 and 0600 becomes 0400, before the process umask applies. The descriptor from the creating
  // open can still write.
  if (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) mode &= ~mode_t{0222};
  int fd = platform::detail::OpenResolved(target, flags, mode);
  if (fd < 0) return FailOpen(errno == EEXIST ? ERROR_FILE_EXISTS : platform::detail::ErrorFromErrno(errno));

  auto object = std::make_shared<FileObject>(fd, (access & GENERIC_READ) != 0, (access & GENERIC_WRITE) != 0);
  HANDLE handle = HandleTable::Instance().Add(std::move(object));
  // Relies on exists from before the open, as afterwards the file is there in either case.
  bool reportsExisting = exists && (creation == OPEN_ALWAYS || creation == CREATE_ALWAYS);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID /*overlapped*/) {
  // Zeroed first, so that the early failures below report no bytes.
  if (read) *read = 0;
  auto object = FindFile(file);
  if (!object) return FALSE;
  if (!object->canRead()) return platform::detail::Fail(ERROR_ACCESS_DENIED);
  if (!buffer && toRead) return platform::detail::Fail(ERROR_INVALID_PARAMETER);
  DWORD total = 0;
  auto* bytes = static_cast<char*>(buffer);
  // Loops because read may return less than asked. End of file is a success with a smaller count:
  // asking 8 bytes where 5 are left gives TRUE and 5.
  while (total < toRead) {
    ssize_t n = ::read(object->fd(), bytes + total, toRead - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (read) *read = total;
      return platform::detail::Fail(ERROR_READ_FAULT);
    }
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (read) *read = total;
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID /*overlapped*/) {
  if (written) *written = 0;
  auto object = FindFile(file);
  if (!object) return FALSE;
  if (!object->canWrite()) return platform::detail::Fail(ERROR_ACCESS_DENIED);
  if (!buffer && toWrite) return platform::detail::Fail(ERROR_INVALID_PARAMETER);
  DWORD total = 0;
  const auto* bytes = static_cast<const char*>(buffer);
  while (total < toWrite) {
    ssize_t n = WriteWithinRoom(object->fd(), bytes + total, toWrite - total);
    if (n < 0 && errno == EINTR) continue;
    // Bytes already written stay in the file and are counted in written, so the caller sees how
    // far it got. A write of 0 bytes is an error too, since repeating it might never end.
    if (n <= 0) {
      if (written) *written = total;
      return platform::detail::Fail(n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)
                                        ? ERROR_DISK_FULL
                                        : ERROR_WRITE_FAULT);
    }
    total += static_cast<DWORD>(n);
  }
  if (written) *written = total;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
  auto object = FindFile(file);
  if (!object) return INVALID_SET_FILE_POINTER;
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // With a high part the two halves form one signed 64-bit distance: high 0 and distance -1 mean
  // 4294967295 forward, high -1 and distance -1 mean one byte back. Without it, distance alone
  // carries the sign.
  LONGLONG offset = distanceHigh ? static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                         static_cast<DWORD>(distance))
                                 : static_cast<LONGLONG>(distance);
  off_t base = 0;  // found without moving the pointer, which a failure leaves alone
  if (whence == SEEK_CUR) base = ::lseek(object->fd(), 0, SEEK_CUR);
  if (whence == SEEK_END) {
    struct stat info {};
    base = ::fstat(object->fd(), &info) == 0 ? info.st_size : -1;
  }
  // A negative base means that lseek or fstat failed; it gets the same error as a position before
  // the start of the file.
  if (base < 0 || (offset < 0 && base + offset < 0)) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // Without a high part the position must fit in 32 bits.
  if (!distanceHigh && base + offset > 0xFFFFFFFELL) {
    // The limit is 0xFFFFFFFE because 0xFFFFFFFF is the value returned on failure.
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  off_t position = ::lseek(object->fd(), base + offset, SEEK_SET);
  if (position < 0) {
    SetLastError(platform::detail::ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<ULONGLONG>(position) >> 32);
  DWORD low = static_cast<DWORD>(static_cast<ULONGLONG>(position) & 0xFFFFFFFFu);
  // With a high part given, a low half of 0xFFFFFFFF can be a real position; ERROR_SUCCESS lets
  // the caller tell it from a failure.
  if (low == INVALID_SET_FILE_POINTER) SetLastError(ERROR_SUCCESS);
  return low;
}

BOOL SetEndOfFile(HANDLE file) {
  auto object = FindFile(file);
  if (!object) return FALSE;
  if (!object->canWrite()) return platform::detail::Fail(ERROR_ACCESS_DENIED);
  off_t position = ::lseek(object->fd(), 0, SEEK_CUR);
  // Cuts the file at the current position or, if that lies past the end, extends it with zero
  // bytes up to there.
  if (position < 0 || ::ftruncate(object->fd(), position) != 0) return platform::detail::FailWithErrno();
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  auto object = FindFile(file);
  if (!object) return INVALID_FILE_SIZE;
  struct stat info {};
  if (::fstat(object->fd(), &info) != 0) {
    SetLastError(platform::detail::ErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  auto size = static_cast<ULONGLONG>(info.st_size);
  // A size of 0x100000005 gives high 1 and low 5; a caller that passes null does not learn the
  // high half.
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  DWORD low = static_cast<DWORD>(size & 0xFFFFFFFFu);
  // Tells a size whose low half equals INVALID_FILE_SIZE from a failure.
  if (low == INVALID_FILE_SIZE) SetLastError(ERROR_SUCCESS);
  return low;
}

BOOL FlushFileBuffers(HANDLE file) {
  auto object = FindFile(file);
  if (!object) return FALSE;
  // A handle opened without GENERIC_WRITE is refused, although fsync itself would accept its
  // descriptor.
  if (!object->canWrite()) return platform::detail::Fail(ERROR_ACCESS_DENIED);
  if (::fsync(object->fd()) != 0) return platform::detail::FailWithErrno();
  return TRUE;
}

namespace platform::test {

// The limit is shared by all files written through WriteFile: 0 makes the next write of any bytes
// fail as disk full, and a negative value lifts the limit.
void FillStorageAfter(long long bytes) { storageRoom.store(bytes < 0 ? -1 : bytes); }

}  // namespace platform::test
