#include "CKVFileAccess.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "CKVDeviceFileAccess.h"

namespace {

// Large files go out in pieces so that a failing write is seen early.
constexpr std::size_t kWriteChunk = 64 * 1024;

CKVFileAccess* g_installed = nullptr;

}  // namespace

std::string CKVFileAccess::TemporaryPathFor(const std::string& path) {
  return path + ".tmp";
}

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
  for (std::size_t offset = 0; offset < size; offset += kWriteChunk) {
    if (WriteBytes(file, data + offset, std::min(kWriteChunk, size - offset))) continue;
    failure = CKVFileStatus::FromErrno(errno, path);
    CloseFile(file);
    Remove(path);
    return false;
  }
  return true;
}

CKVFileStatus CKVFileAccess::WriteInPlace(const std::string& path, const Bytes& bytes) {
  CKVFileStatus failure;
  FileHandle file = WriteUnsynced(path, bytes.data(), bytes.size(), failure);
  return file != nullptr ? SyncAndClose(path, file) : failure;
}

CKVFileStatus CKVFileAccess::SyncAndClose(const std::string& path, FileHandle file) {
  CKVFileStatus status;
  if (!Sync(file)) status = CKVFileStatus::FromErrno(errno, path);
  if (!CloseFile(file) && status) status = CKVFileStatus::FromErrno(errno, path);
  if (!status) Remove(path);
  return status;
}

CKVFileStatus CKVFileAccess::WriteStaged(const std::string& path, const unsigned char* data, std::size_t size) {
  FileHandle file = BeginStaged(path);
  if (file == nullptr || !AppendStaged(path, file, data, size)) return m_stagedFailure;
  EndStaged(path, file);
  return CKVFileStatus();
}

CKVFileAccess::FileHandle CKVFileAccess::BeginStaged(const std::string& path) {
  CloseStaged(path);
  CKVFileStatus status;
  if (m_stagedOpen.size() >= kMostStagedOpen) status = SyncStaged(m_stagedOpen.front().first);
  FileHandle file = status ? CreateForWrite(path) : nullptr;
  if (file == nullptr && status) status = CKVFileStatus::FromErrno(errno, path);
  if (file == nullptr) m_stagedFailure = status;
  return file;
}

bool CKVFileAccess::AppendStaged(const std::string& path, FileHandle file, const unsigned char* data,
                                 std::size_t size) {
  CKVFileStatus failure;
  if (WritePieces(path, file, data, size, failure)) return true;
  m_stagedFailure = failure;
  return false;
}

void CKVFileAccess::EndStaged(const std::string& path, FileHandle file) {
  StartWriteBack(file);
  m_stagedOpen.emplace_back(path, file);
}

void CKVFileAccess::DropUnfinishedStaged(const std::string& path, FileHandle file) {
  CloseFile(file);
  Remove(path);
}

CKVFileStatus CKVFileAccess::TakeStagedFailure() { return std::exchange(m_stagedFailure, CKVFileStatus()); }

CKVFileAccess::FileHandle CKVFileAccess::TakeStaged(const std::string& path) {
  const auto staged = std::find_if(m_stagedOpen.begin(), m_stagedOpen.end(),
                                   [&](const auto& open) { return open.first == path; });
  if (staged == m_stagedOpen.end()) return nullptr;
  FileHandle file = staged->second;
  m_stagedOpen.erase(staged);
  return file;
}

CKVFileStatus CKVFileAccess::SyncStaged(const std::string& path) {
  FileHandle file = TakeStaged(path);
  return file != nullptr ? SyncAndClose(path, file) : CKVFileStatus();
}

void CKVFileAccess::CloseStaged(const std::string& path) {
  if (FileHandle file = TakeStaged(path)) CloseFile(file);
}

CKVFileStatus CKVFileAccess::WriteWhole(const std::string& path, const Bytes& bytes) {
  const std::string temporary = TemporaryPathFor(path);
  if (CKVFileStatus written = WriteInPlace(temporary, bytes); !written) return written;
  if (ReplaceWith(temporary, path)) return CKVFileStatus();
  const CKVFileStatus failure = CKVFileStatus::FromErrno(errno, path);
  Remove(temporary);
  return failure;
}

CKVFileAccess& CKVFileAccess::Get() {
  if (g_installed != nullptr) return *g_installed;
  static CKVDeviceFileAccess device;
  return device;
}

CKVFileAccess* CKVFileAccess::Set(CKVFileAccess* access) {
  CKVFileAccess* previous = g_installed;
  g_installed = access;
  return previous;
}
