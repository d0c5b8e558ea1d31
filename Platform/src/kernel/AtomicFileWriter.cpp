/*
 * Replaces a device file by writing the new content to a temporary file in the target's own folder
 * and renaming it over the target. The constructors resolve the path and create the temporary
 * file, Write adds bytes to it, and Commit puts it in place. An error goes through Fail, which
 * keeps the code and discards the temporary file, so a later Write or Commit reports the same
 * error again. A writer destroyed without Commit leaves the target as it was.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <utility>

#include "DevicePath.h"
#include "HostError.h"
#include "HostFileWrites.h"
#include "platform/host_file_calls.h"
#include "platform/kernel.h"

namespace platform {
namespace {

constexpr char kTemporaryMark[] = ".tmp-";
constexpr std::size_t kMarkLength = sizeof kTemporaryMark - 1;
constexpr std::size_t kUniqueLength = 6;
constexpr std::size_t kLongestLeaf = 200;

}  // namespace

// With a unique part of six characters the name has at most 1 + 200 + 5 + 6 = 212 bytes, within
// the 255 that common file systems allow. A longer leaf is cut, so only its first 200 bytes can be
// read back.
std::string AtomicTemporaryName(const std::string& leaf, const std::string& unique) {
  return "." + leaf.substr(0, kLongestLeaf) + kTemporaryMark + unique;
}

std::string AtomicTemporaryTarget(const std::string& name) {
  // The shortest name has 13 characters: the dot, one of the leaf, the mark and the unique part.
  // For ".a.tmp-abcdef" the mark is at 13 - 6 - 5 = 2, which leaves "a".
  if (name.size() < 2 + kMarkLength + kUniqueLength || name[0] != '.') return {};
  // Counted from the end, so a leaf that contains the mark itself is still read whole.
  const std::size_t mark = name.size() - kUniqueLength - kMarkLength;
  if (name.compare(mark, kMarkLength, kTemporaryMark) != 0) return {};
  for (std::size_t i = mark + kMarkLength; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return {};
  return name.substr(1, mark - 1);
}
AtomicFileWriter::AtomicFileWriter(const std::u16string& devicePath, unsigned newFileMode) : mode_(newFileMode) {
  Start(devicePath);
}

AtomicFileWriter::AtomicFileWriter(const std::string& devicePath, unsigned newFileMode) : mode_(newFileMode) {
  Start(Ansi1252ToUtf16(devicePath));
}

AtomicFileWriter::~AtomicFileWriter() {
  Discard();
  if (folder_ >= 0) ::close(folder_);
}

void AtomicFileWriter::Start(const std::u16string& devicePath) {
  if (devicePath.find(u'\0') != std::u16string::npos) {
    Fail(ERROR_INVALID_NAME);
    return;
  }
  detail::HostPath target;
  if (DWORD error = detail::ResolveDevicePath(devicePath, target)) {
    Fail(error);
    return;
  }
  if (target.isRoot || target.leafLinkEscapes) {
    Fail(ERROR_ACCESS_DENIED);
    return;
  }
  if (!target.parentIsFolder) {
    Fail(ERROR_PATH_NOT_FOUND);
    return;
  }
  struct stat info {};
  // A rename needs no write permission on the file it replaces, so a read-only target has to be
  // refused here. An existing file's mode takes the place of newFileMode.
  if (target.exists && detail::StatResolved(target, info)) {
    if (S_ISDIR(info.st_mode) || (info.st_mode & S_IWUSR) == 0) {
      Fail(ERROR_ACCESS_DENIED);
      return;
    }
    mode_ = info.st_mode & 07777;
  }
  std::string temporary;
  const int fd = detail::CreateTemporaryBeside(target, temporary);
  if (fd < 0) {
    Fail(detail::ErrorFromErrno(errno));
    return;
  }
  temporaryFd_ = fd;
  temporaryName_ = temporary;
  targetName_ = target.leaf;
  // From here the writer owns the folder descriptor, and its destructor closes it.
  folder_ = target.folder.release();
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (temporaryFd_ < 0) return Fail(error_ ? error_ : ERROR_INVALID_HANDLE);
  if (detail::WriteWholeThroughCalls(temporaryFd_, bytes.data(), bytes.size())) return true;
  return Fail(errno == ENOSPC || errno == EDQUOT ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
}

bool AtomicFileWriter::Fail(DWORD error) {
  error_ = error;
  SetLastError(error);
  Discard();
  return false;
}

bool AtomicFileWriter::Commit() {
  if (temporaryFd_ < 0) return Fail(error_ ? error_ : ERROR_INVALID_HANDLE);
  // Set on the descriptor before the rename, so the file never appears under its final name with
  // another mode.
  if (::fchmod(temporaryFd_, mode_) != 0) return Fail(detail::ErrorFromErrno(errno));
  // The member is -1 before the call, so Discard after a failed sync does not close the descriptor
  // a second time.
  const bool synced = detail::SyncAndCloseThroughCalls(std::exchange(temporaryFd_, -1));
  if (!synced) return Fail(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
  if (!detail::RenameInFolders(folder_, temporaryName_, folder_, targetName_)) return Fail(detail::ErrorFromErrno(errno));
  // The temporary name no longer exists. If the folder sync below fails, Commit returns false
  // although the new content is already in place.
  temporaryName_.clear();
  // The rename itself is durable once the folder is synced.
  if (!detail::SyncFolder(folder_)) return Fail(detail::ErrorFromErrno(errno));
  error_ = ERROR_SUCCESS;
  return true;
}

// Each part resets what it has released, so repeated calls, as from Fail and then the destructor,
// do nothing more.
void AtomicFileWriter::Discard() {
  if (temporaryFd_ >= 0) HostFileCalls::Get().Close(std::exchange(temporaryFd_, -1));
  if (!temporaryName_.empty()) {
    detail::RemoveInFolder(folder_, temporaryName_);
    temporaryName_.clear();
  }
}

bool WriteDeviceFileAtomically(const std::u16string& devicePath, std::string_view bytes, unsigned newFileMode) {
  AtomicFileWriter writer(devicePath, newFileMode);
  return writer.Write(bytes) && writer.Commit();
}

bool WriteDeviceFileAtomically(const std::string& devicePath, std::string_view bytes, unsigned newFileMode) {
  return WriteDeviceFileAtomically(Ansi1252ToUtf16(devicePath), bytes, newFileMode);
}

}  // namespace platform
