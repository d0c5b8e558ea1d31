#include "CKVFileAccess.h"

#include <algorithm>

#include "CKVDeviceFileAccess.h"

namespace {

// Large files go out in pieces so that a failing write is seen early.
constexpr std::size_t kWriteChunk = 64 * 1024;

CKVFileAccess* g_installed = nullptr;

}  // namespace

std::string CKVFileAccess::TemporaryPathFor(const std::string& path) {
  return path + ".tmp";
}

bool CKVFileAccess::WriteInPlace(const std::string& path, const Bytes& bytes) {
  FileHandle file = CreateForWrite(path);
  if (file == nullptr) return false;
  bool ok = true;
  for (std::size_t offset = 0; ok && offset < bytes.size(); offset += kWriteChunk) {
    const std::size_t size = std::min(kWriteChunk, bytes.size() - offset);
    ok = WriteBytes(file, bytes.data() + offset, size);
  }
  ok = ok && Sync(file);
  ok = CloseFile(file) && ok;
  if (!ok) Remove(path);
  return ok;
}

bool CKVFileAccess::WriteWhole(const std::string& path, const Bytes& bytes) {
  const std::string temporary = TemporaryPathFor(path);
  if (!WriteInPlace(temporary, bytes)) return false;
  if (ReplaceWith(temporary, path)) return true;
  Remove(temporary);
  return false;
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
