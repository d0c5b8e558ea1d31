/*
 * Maps errno values to the layer's error codes and stores them as the last error, so that a BOOL
 * function can fail in one return statement.
 */
#include "HostError.h"

#include <cerrno>

#include "platform/kernel.h"

namespace platform::detail {

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EROFS: case EISDIR: case EBUSY: case EINVAL: case ELOOP:
      return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC: case EDQUOT: case EFBIG: return ERROR_DISK_FULL;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EIO: return ERROR_WRITE_FAULT;
    // An errno not listed above still comes out as a failure.
    default: return ERROR_ACCESS_DENIED;
  }
}

// Reads errno as it stands, so nothing that may change it can run between the failed call and this
// one.
BOOL FailWithErrno() { return Fail(ErrorFromErrno(errno)); }

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace platform::detail
