// Functions on files and folders by path: delete, move, copy, folders and
// attributes.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "DevicePath.h"
#include "HostError.h"
#include "HostFileInfo.h"
#include "HostFileWrites.h"
#include "platform/kernel.h"

using platform::detail::Fail;
using platform::detail::FailWithErrno;
using platform::detail::HostPath;

namespace {

// Resolves `path` and checks that its last component exists.
DWORD ResolveExisting(LPCWSTR path, HostPath& target, struct stat& info) {
  // The order of the checks picks the error: a missing folder on the way gives
  // ERROR_PATH_NOT_FOUND, a missing last name ERROR_FILE_NOT_FOUND. An entry that exists but
  // cannot be examined, such as a dangling link, also counts as not found.
  if (!path) return ERROR_INVALID_PARAMETER;
  if (DWORD error = platform::detail::ResolveDevicePath(path, target)) return error;
  if (!target.parentIsFolder) return ERROR_PATH_NOT_FOUND;
  if (!target.exists) return ERROR_FILE_NOT_FOUND;
  if (!platform::detail::StatResolved(target, info)) return ERROR_FILE_NOT_FOUND;
  return ERROR_SUCCESS;
}

// Device and inode together identify a file, so two spellings or two hard links of it compare
// equal.
bool SameEntry(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Copies the content of `from` into the new file `fd`; errno tells why not.
bool CopyContent(int from, int fd) {
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!platform::detail::WriteWholeToHost(fd, buffer, static_cast<size_t>(n))) return false;
  }
}

// Writes a copy of `source` next to `target` and renames it over the target,
// so that the target is either the old file or the whole copy.
BOOL CopyOver(const HostPath& source, const struct stat& sourceInfo, const HostPath& target) {
  int from = platform::detail::OpenResolved(source, O_RDONLY);
  if (from < 0) return FailWithErrno();
  std::string temporary;
  int fd = platform::detail::CreateTemporaryBeside(target, temporary);
  if (fd < 0) {
    // Saved before close, which may overwrite errno.
    int error = errno;
    ::close(from);
    return Fail(platform::detail::ErrorFromErrno(error));
  }
  bool ok = CopyContent(from, fd);
  // Kept now because the calls below may change errno; it has meaning only while ok is false.
  int error = errno;
  if (ok) {
    ::fchmod(fd, sourceInfo.st_mode & 07777);
    // The times are set after the content, as writing would move the modification time again. They
    // come from sourceInfo, taken before the copy read the source.
    const timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    ::futimens(fd, times);
    // The data must reach the disk before the rename, or a crash could leave the target name on an
    // incomplete file.
    ok = ::fsync(fd) == 0;
    if (!ok) error = errno;
  }
  ::close(from);
  // close can report a late write error; an earlier failure keeps its own code.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // An existing target keeps its stored spelling: copying to copy.kvd over Copy.kvd leaves the
  // name Copy.kvd.
  const std::string& destination = target.exists ? target.leaf : target.givenLeaf;
  if (ok && !platform::detail::RenameInFolders(target.folder.get(), temporary, target.folder.get(), destination)) {
    ok = false;
    error = errno;
  }
  // After a failure the temporary file has to go, or it would stay beside the target.
  if (!ok) {
    ::unlinkat(target.folder.get(), temporary.c_str(), 0);
    return Fail(error == ENOSPC ? ERROR_DISK_FULL : platform::detail::ErrorFromErrno(error));
  }
  return TRUE;
}

}  // namespace

BOOL DeleteFileW(LPCWSTR path) {
  HostPath target;
  struct stat info {};
  // Links are handled before ResolveExisting, which reports a dangling one as not found. A path
  // error is not reported here, as ResolveExisting meets it again below.
  if (path && platform::detail::ResolveDevicePath(path, target) == ERROR_SUCCESS && target.exists &&
      ::fstatat(target.folder.get(), target.leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
    // A link is removed itself, never what it points at.
    return ::unlinkat(target.folder.get(), target.leaf.c_str(), 0) == 0 ? TRUE : FailWithErrno();
  }
  if (DWORD error = ResolveExisting(path, target, info)) return Fail(error);
  // The host lets a file be unlinked if its folder is writable, whatever the file's own mode, so
  // the read-only state is enforced here.
  if (S_ISDIR(info.st_mode) || (info.st_mode & S_IWUSR) == 0) return Fail(ERROR_ACCESS_DENIED);
  if (::unlinkat(target.folder.get(), target.leaf.c_str(), 0) != 0) return FailWithErrno();
  return TRUE;
}

// Renames on the host rather than copying, so it works for folders too. An existing target name is
// refused unless it is the source itself in another spelling.
BOOL MoveFileW(LPCWSTR from, LPCWSTR to) {
  HostPath source;
  struct stat sourceInfo {};
  if (DWORD error = ResolveExisting(from, source, sourceInfo)) return Fail(error);
  if (source.isRoot) return Fail(ERROR_ACCESS_DENIED);
  HostPath target;
  if (!to) return Fail(ERROR_INVALID_PARAMETER);
  if (DWORD error = platform::detail::ResolveDevicePath(to, target)) return Fail(error);
  if (target.isRoot) return Fail(ERROR_ALREADY_EXISTS);
  if (!target.parentIsFolder) return Fail(ERROR_PATH_NOT_FOUND);
  if (target.exists) {
    struct stat targetInfo {};
    // The parents are compared as well, because a hard link in another folder has the same inode
    // but is a different name.
    bool same = platform::detail::StatResolved(target, targetInfo) && SameEntry(sourceInfo, targetInfo) &&
                target.parent == source.parent;
    // Only a change of case of the same entry may "replace" an existing name.
    if (!same) return Fail(ERROR_ALREADY_EXISTS);
    // Nothing is left to do, and the rename below would fail with EEXIST on the file's own name.
    if (target.givenLeaf == source.leaf) return TRUE;
  }
  // RENAME_NOREPLACE covers a target that appears after the check above, which a plain rename
  // would overwrite.
  if (::renameat2(source.folder.get(), source.leaf.c_str(), target.folder.get(), target.givenLeaf.c_str(),
                  RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    return FailWithErrno();
  }
  return TRUE;
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  HostPath source;
  struct stat sourceInfo {};
  if (DWORD error = ResolveExisting(from, source, sourceInfo)) return Fail(error);
  if (S_ISDIR(sourceInfo.st_mode) || source.leafLinkEscapes) return Fail(ERROR_ACCESS_DENIED);
  HostPath target;
  if (!to) return Fail(ERROR_INVALID_PARAMETER);
  if (DWORD error = platform::detail::ResolveDevicePath(to, target)) return Fail(error);
  if (target.isRoot) return Fail(ERROR_ACCESS_DENIED);
  if (!target.parentIsFolder) return Fail(ERROR_PATH_NOT_FOUND);
  if (target.exists) {
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    struct stat targetInfo {};
    if (platform::detail::StatResolved(target, targetInfo)) {
      // Catches the same path in another case as well as a hard link to the source.
      if (SameEntry(sourceInfo, targetInfo)) return Fail(ERROR_SHARING_VIOLATION);
      // CopyOver replaces the target by a rename, which does not look at the target file's own
      // mode, so read-only is checked here.
      if (S_ISDIR(targetInfo.st_mode) || (targetInfo.st_mode & S_IWUSR) == 0) return Fail(ERROR_ACCESS_DENIED);
    }
  }
  return CopyOver(source, sourceInfo, target);
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  HostPath target;
  if (DWORD error = platform::detail::ResolveDevicePath(path, target)) return Fail(error);
  if (target.isRoot || target.exists) return Fail(ERROR_ALREADY_EXISTS);
  if (!target.parentIsFolder) return Fail(ERROR_PATH_NOT_FOUND);
  if (::mkdirat(target.folder.get(), target.leaf.c_str(), 0777) != 0) return FailWithErrno();
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  HostPath target;
  struct stat info {};
  if (DWORD error = ResolveExisting(path, target, info)) return Fail(error);
  if (target.isRoot) return Fail(ERROR_ACCESS_DENIED);
  if (!S_ISDIR(info.st_mode)) return Fail(ERROR_DIRECTORY);
  if (::unlinkat(target.folder.get(), target.leaf.c_str(), AT_REMOVEDIR) != 0) {
    if (errno == ENOTEMPTY || errno == EEXIST) return Fail(ERROR_DIR_NOT_EMPTY);
    return FailWithErrno();
  }
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  HostPath target;
  struct stat info {};
  if (DWORD error = ResolveExisting(path, target, info)) {
    SetLastError(error);
    return INVALID_FILE_ATTRIBUTES;
  }
  return platform::detail::AttributesFromStat(info);
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
  HostPath target;
  struct stat info {};
  if (DWORD error = ResolveExisting(path, target, info)) return Fail(error);
  if (target.isRoot || target.leafLinkEscapes) return Fail(ERROR_ACCESS_DENIED);
  // Folders accept the call and keep their mode.
  if (S_ISDIR(info.st_mode)) return TRUE;
  mode_t mode = info.st_mode & 07777;
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    // Setting read-only drops all three write bits, while clearing it gives back the owner's
    // alone: 0664 becomes 0444 and then 0644.
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else {
    mode |= S_IWUSR;
  }
  // Through the entry itself, whatever its name leads to by now.
  platform::detail::HostDescriptor entry(platform::detail::OpenResolved(target, O_PATH));
  if (!entry.valid()) return FailWithErrno();
  // fchmod does not work on an O_PATH descriptor, so the mode is changed through its /proc link.
  if (::chmod(("/proc/self/fd/" + std::to_string(entry.get())).c_str(), mode) != 0) return FailWithErrno();
  return TRUE;
}
