/*
 * Builds the checked writes from the virtual primitives and keeps the installed instance that
 * tests can swap. WriteUnsynced creates the file and passes it to WritePieces; the handle it
 * returns is then finished by SyncAndClose. A failing step removes the partly written file.
 */
#include "CKVFileAccess.h"

#include <algorithm>
#include <cerrno>

#include "CKVCommitWaitingAccess.h"
#include "CKVDeviceFileAccess.h"

namespace {

// Large files go out in pieces so that a failing write is seen early.
constexpr std::size_t kWriteChunk = 64 * 1024;

// Null stands for the device default; the instance is not owned or freed here.
CKVFileAccess* g_installed = nullptr;

}  // namespace

CKVFileAccess::FileHandle CKVFileAccess::WriteUnsynced(const std::string& path, const unsigned char* data,
                                                       std::size_t size, CKVFileStatus& failure) {
  FileHandle file = CreateForWrite(path);
  if (file == nullptr) {
    failure = CKVFileStatus::FromErrno(errno, path);
    return nullptr;
  }
  return WritePieces(path, file, data, size, failure) ? file : nullptr;
}

bool CKVFileAccess::WritePieces(const std::string& path, FileHandle file, const unsigned char* data,
                                std::size_t size, CKVFileStatus& failure) {
  // 150000 bytes go out as 65536, 65536 and 18928; a size of 0 writes nothing and succeeds.
  for (std::size_t offset = 0; offset < size; offset += kWriteChunk) {
    if (WriteBytes(file, data + offset, std::min(kWriteChunk, size - offset))) continue;
    // Read before the cleanup below, whose calls may change errno.
    failure = CKVFileStatus::FromErrno(errno, path);
    CloseFile(file);
    Remove(path);
    return false;
  }
  return true;
}

CKVFileStatus CKVFileAccess::SyncAndClose(const std::string& path, FileHandle file) {
  CKVFileStatus status;
  if (!Sync(file)) status = CKVFileStatus::FromErrno(errno, path);
  // The close runs even after a failed sync, but its error is kept only if the sync succeeded, so
  // the first cause is reported.
  if (!CloseFile(file) && status) status = CKVFileStatus::FromErrno(errno, path);
  if (!status) Remove(path);
  return status;
}

CKVFileAccess& CKVFileAccess::Get() {
  static CKVCommitWaitingAccess waiting;
  return waiting;
}

CKVFileAccess& CKVFileAccess::Installed() {
  if (g_installed != nullptr) return *g_installed;
  static CKVDeviceFileAccess device;
  return device;
}

CKVFileAccess* CKVFileAccess::Set(CKVFileAccess* access) {
  CKVFileAccess* previous = g_installed;
  g_installed = access;
  return previous;
}
