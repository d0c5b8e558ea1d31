#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "DevicePath.h"
#include "HostError.h"
#include "HostFileInfo.h"
#include "HostFileWrites.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace platform {
namespace {

std::atomic<int> commitsBeforeFailure{-1};

// The failure a test asked for, or false.
bool CommitMustFail() {
  int left = commitsBeforeFailure.load();
  while (left >= 0) {
    if (left == 0) return true;
    if (commitsBeforeFailure.compare_exchange_weak(left, left - 1)) return false;
  }
  return false;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::u16string& devicePath, unsigned newFileMode) : mode_(newFileMode) {
  Start(devicePath);
}

AtomicFileWriter::AtomicFileWriter(const std::string& devicePath, unsigned newFileMode) : mode_(newFileMode) {
  Start(Ansi1252ToUtf16(devicePath));
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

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
  if (target.exists && ::stat(target.path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode) || (info.st_mode & S_IWUSR) == 0) {
      Fail(ERROR_ACCESS_DENIED);
      return;
    }
    mode_ = info.st_mode & 07777;
  }
  target_ = target.path;
  folder_ = target.parent;
  std::string pattern = detail::TemporarySiblingPattern(folder_, target.leaf);
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    Fail(detail::ErrorFromErrno(errno));
    return;
  }
  ::close(fd);
  temporary_ = pattern;
  stream_.open(temporary_, std::ios::binary | std::ios::out | std::ios::trunc);
  if (!stream_.is_open()) Fail(ERROR_ACCESS_DENIED);
}

bool AtomicFileWriter::Fail(DWORD error) {
  error_ = error;
  SetLastError(error);
  Discard();
  return false;
}

bool AtomicFileWriter::Commit() {
  if (temporary_.empty() || !stream_.is_open()) return Fail(error_ ? error_ : ERROR_INVALID_HANDLE);
  stream_.flush();
  bool written = stream_.good();
  stream_.close();
  if (!written || stream_.fail()) return Fail(ERROR_WRITE_FAULT);
  if (CommitMustFail()) return Fail(ERROR_DISK_FULL);
  if (::chmod(temporary_.c_str(), mode_) != 0) return Fail(detail::ErrorFromErrno(errno));
  if (!detail::SyncHostPath(temporary_, O_RDONLY)) return Fail(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(detail::ErrorFromErrno(errno));
  temporary_.clear();
  // The rename itself is durable once the folder is synced.
  if (!detail::SyncHostPath(folder_, O_RDONLY | O_DIRECTORY)) return Fail(ERROR_WRITE_FAULT);
  error_ = ERROR_SUCCESS;
  return true;
}

void AtomicFileWriter::Discard() {
  if (stream_.is_open()) stream_.close();
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

bool WriteDeviceFileAtomically(const std::u16string& devicePath, std::string_view bytes, unsigned newFileMode) {
  AtomicFileWriter writer(devicePath, newFileMode);
  if (!writer.is_open()) return false;
  writer.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return writer.Commit();
}

bool WriteDeviceFileAtomically(const std::string& devicePath, std::string_view bytes, unsigned newFileMode) {
  return WriteDeviceFileAtomically(Ansi1252ToUtf16(devicePath), bytes, newFileMode);
}

}  // namespace platform

namespace platform::test {

void FailAtomicCommitsAfter(int commits) { commitsBeforeFailure.store(commits < 0 ? -1 : commits); }

}  // namespace platform::test
