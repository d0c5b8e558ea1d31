#include "CKVFileAccess.h"

#include <algorithm>

#include "CKVBackgroundCommit.h"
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
                                                       std::size_t size) {
  FileHandle file = CreateForWrite(path);
  if (file == nullptr) return nullptr;
  bool ok = true;
  for (std::size_t offset = 0; ok && offset < size; offset += kWriteChunk)
    ok = WriteBytes(file, data + offset, std::min(kWriteChunk, size - offset));
  if (ok) return file;
  CloseFile(file);
  Remove(path);
  return nullptr;
}

bool CKVFileAccess::WriteInPlace(const std::string& path, const Bytes& bytes) {
  FileHandle file = WriteUnsynced(path, bytes.data(), bytes.size());
  return file != nullptr && SyncAndClose(path, file);
}

bool CKVFileAccess::SyncAndClose(const std::string& path, FileHandle file) {
  bool ok = Sync(file);
  ok = CloseFile(file) && ok;
  if (!ok) Remove(path);
  return ok;
}

bool CKVFileAccess::WriteStaged(const std::string& path, const unsigned char* data, std::size_t size) {
  CloseStaged(path);
  if (m_stagedOpen.size() >= kMostStagedOpen && !SyncStaged(m_stagedOpen.front().first)) return false;
  FileHandle file = WriteUnsynced(path, data, size);
  if (file == nullptr) return false;
  StartWriteBack(file);
  m_stagedOpen.emplace_back(path, file);
  return true;
}

CKVFileAccess::FileHandle CKVFileAccess::TakeStaged(const std::string& path) {
  const auto staged = std::find_if(m_stagedOpen.begin(), m_stagedOpen.end(),
                                   [&](const auto& open) { return open.first == path; });
  if (staged == m_stagedOpen.end()) return nullptr;
  FileHandle file = staged->second;
  m_stagedOpen.erase(staged);
  return file;
}

bool CKVFileAccess::SyncStaged(const std::string& path) {
  FileHandle file = TakeStaged(path);
  return file == nullptr || SyncAndClose(path, file);
}

void CKVFileAccess::CloseStaged(const std::string& path) {
  if (FileHandle file = TakeStaged(path)) CloseFile(file);
}

bool CKVFileAccess::WriteWhole(const std::string& path, const Bytes& bytes) {
  const std::string temporary = TemporaryPathFor(path);
  if (!WriteInPlace(temporary, bytes)) return false;
  if (ReplaceWith(temporary, path)) return true;
  Remove(temporary);
  return false;
}

CKVFileAccess& CKVFileAccess::Get() {
  CKVBackgroundCommit::WaitUnlessCommitting();
  if (g_installed != nullptr) return *g_installed;
  static CKVDeviceFileAccess device;
  return device;
}

CKVFileAccess* CKVFileAccess::Set(CKVFileAccess* access) {
  CKVFileAccess* previous = g_installed;
  g_installed = access;
  return previous;
}
