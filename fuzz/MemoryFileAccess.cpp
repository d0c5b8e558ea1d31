/*
 * Keeps each file's bytes in a map under its exact path, with its serial number in a second map
 * and the folders in a separate set. Writing goes through Put, which gives a new serial, while
 * Move and ReplaceWith carry the old one to the new path. The two maps therefore have to change
 * together. Creating an object makes it the current file access and destroying it restores the
 * previous one, so nested objects must end in reverse order.
 */
#include "MemoryFileAccess.h"

#include "platform/kernel.h"

MemoryFileAccess::MemoryFileAccess() : m_previous(CKVFileAccess::Set(this)) {}

MemoryFileAccess::~MemoryFileAccess() {
  CKVFileAccess::Set(m_previous);
}

// Drops one trailing backslash, so "\Data\" and "\Data" name the same folder.
std::string MemoryFileAccess::WithoutSeparator(const std::string& folder) {
  return !folder.empty() && folder.back() == '\\' ? folder.substr(0, folder.size() - 1) : folder;
}

// The pointer goes into the map: adding other files leaves it valid, removing this one does not.
const CKVFileAccess::Bytes* MemoryFileAccess::Find(const std::string& path) const {
  const auto found = m_files.find(path);
  return found != m_files.end() ? &found->second : nullptr;
}

CKVFileAccess::ReadStatus MemoryFileAccess::ReadWhole(const std::string& path, ReadBytes& bytes) {
  const Bytes* file = Find(path);
  if (file == nullptr) return kNotFound;
  bytes.assign(file->begin(), file->end());
  return kReadOk;
}

bool MemoryFileAccess::Exists(const std::string& path) {
  return Find(path) != nullptr || IsDirectory(path);
}

bool MemoryFileAccess::IsDirectory(const std::string& path) {
  return m_folders.count(WithoutSeparator(path)) != 0;
}

bool MemoryFileAccess::CreateFolder(const std::string& path) {
  m_folders.insert(WithoutSeparator(path));
  return true;
}

bool MemoryFileAccess::ListFolder(const std::string& folder, std::vector<std::u16string>& names) {
  names.clear();
  if (!IsDirectory(folder)) return false;
  const std::string prefix = WithoutSeparator(folder) + "\\";
  // Lists direct children only: for "\Data\", "\Data\a.kvd" gives "a.kvd" and "\Data\Sub\a.kvd" is
  // skipped. Subfolders are not reported.
  for (const auto& [path, bytes] : m_files)
    if (path.compare(0, prefix.size(), prefix) == 0 && path.find('\\', prefix.size()) == std::string::npos)
      names.push_back(platform::Ansi1252ToUtf16(path.substr(prefix.size())));
  return true;
}

bool MemoryFileAccess::Move(const std::string& from, const std::string& to) {
  const auto found = m_files.find(from);
  // Unlike ReplaceWith, refuses a target that already exists.
  if (found == m_files.end() || Exists(to)) return false;
  m_files[to] = std::move(found->second);
  m_serials[to] = m_serials[from];
  m_files.erase(from);
  m_serials.erase(from);
  return true;
}

bool MemoryFileAccess::ReplaceWith(const std::string& from, const std::string& to) {
  const auto found = m_files.find(from);
  if (found == m_files.end() || IsDirectory(to)) return false;
  Bytes bytes = std::move(found->second);
  m_files.erase(found);
  m_files[to] = std::move(bytes);
  m_serials[to] = m_serials[from];
  m_serials.erase(from);
  return true;
}

bool MemoryFileAccess::Remove(const std::string& path) {
  m_serials.erase(path);
  return m_files.erase(path) != 0;
}

bool MemoryFileAccess::Identify(const std::string& path, CKVFileIdentity& identity) {
  const Bytes* file = Find(path);
  if (file == nullptr) return false;
  identity = CKVFileIdentity();
  identity.size = file->size();
  // Rewriting a file with equal bytes still changes its identity, through the serial.
  identity.serial = m_serials[path];
  return true;
}

CKVFileStatus MemoryFileAccess::WriteWhole(const std::string& path, const Bytes& bytes) {
  Put(path, bytes);
  return CKVFileStatus();
}
