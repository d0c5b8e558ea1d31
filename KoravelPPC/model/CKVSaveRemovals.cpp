/*
 * Keeps the list of files that go once a save is in place, and carries it into the save's marker
 * and back. Add collects entries, KeepVerified thins them to those whose file still matches, and
 * Encode and Decode move them through a byte buffer. RemoveVerified tests each entry again just
 * before removing its file, so an entry read back from bytes has to pass the same path and
 * identity checks as one held in memory.
 */
#include "CKVSaveRemovals.h"

#include <algorithm>

#include "CKVAccount.h"
#include "DataFolderNames.h"
#include "platform/kernel.h"

namespace {

// The count is written in two bytes, so a list of 65,536 entries would read back as 0.
constexpr std::size_t kMostTexts = 0xFFFF;

// Low byte first: 0x0102 with a count of 2 goes out as 02, then 01.
void PutBytes(CKVFileAccess::Bytes& bytes, std::uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

bool TakeBytes(const CKVFileAccess::ReadBytes& bytes, std::size_t& at, int count, std::uint64_t& value) {
  // The first test keeps the unsigned subtraction from wrapping when `at` is past the end. On
  // failure `at` stays where it was.
  if (bytes.size() < at || bytes.size() - at < static_cast<std::size_t>(count)) return false;
  value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
  at += static_cast<std::size_t>(count);
  return true;
}

// A separator or a dot name would let the path lead out of the folder it is joined to.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('\\') + 1); }

}  // namespace

void CKVSaveRemovals::Add(const std::string& path, const CKVFileIdentity& identity) {
  m_removals.push_back({path, identity});
}

bool CKVSaveRemovals::IsPendingImportPath(const std::string& importFolder, const std::string& path) {
  // An import folder that was never set is empty and fails here, so no path matches it.
  if (importFolder.size() < 2 || importFolder.front() != '\\' || importFolder.back() != '\\' ||
      path.size() <= importFolder.size())
    return false;
  const std::string folder = path.substr(0, importFolder.size());
  const std::string name = path.substr(importFolder.size());
  // A zero byte inside the name would end it early for a call that takes a C string, which would
  // then act on another file than the one checked.
  return platform::CompareNoCase1252(folder.c_str(), importFolder.c_str()) == 0 && IsPlainName(name) &&
         DataFolderNames::IsAccountFileName(name) && name.find('\0') == std::string::npos;
}

bool CKVSaveRemovals::IsStillThere(const std::string& importFolder, const Removal& removal) {
  CKVFileIdentity now;
  return IsPendingImportPath(importFolder, removal.path) && CKVFileAccess::Get().Identify(removal.path, now) &&
         now == removal.identity;
}

void CKVSaveRemovals::KeepVerified() {
  std::erase_if(m_removals, [this](const Removal& removal) { return !IsStillThere(m_importFolder, removal); });
  // Entries past the limit are forgotten, and their files stay on the disk.
  if (m_removals.size() > kMostTexts) m_removals.resize(kMostTexts);
}

// A file that cannot be removed stays; the save is whole all the same.
bool CKVSaveRemovals::RemoveVerified(const std::string& importFolder, const std::vector<Removal>& removals) {
  CKVFileAccess& files = CKVFileAccess::Get();
  bool removedAll = true;
  for (const Removal& removal : removals) {
    // A skipped entry is no failure: the result stays true for a file that was changed or is
    // already gone.
    if (!IsStillThere(importFolder, removal)) continue;
    // Gone for good before the marker goes.
    if (!files.Remove(removal.path) || !files.SyncFolder(FolderOf(removal.path))) removedAll = false;
  }
  return removedAll;
}

// An entry takes 34 bytes plus its path, and an empty list is two zero bytes.
void CKVSaveRemovals::Encode(const std::vector<Removal>& removals, CKVFileAccess::Bytes& bytes) {
  PutBytes(bytes, removals.size(), 2);
  for (const Removal& removal : removals) {
    PutBytes(bytes, removal.path.size(), 2);
    bytes.insert(bytes.end(), removal.path.begin(), removal.path.end());
    PutBytes(bytes, removal.identity.size, 8);
    PutBytes(bytes, static_cast<std::uint64_t>(removal.identity.modified), 8);
    PutBytes(bytes, removal.identity.device, 8);
    PutBytes(bytes, removal.identity.serial, 8);
  }
}

// On false, `at` and `removals` may already hold part of the result, so use them only after true.
bool CKVSaveRemovals::Decode(const CKVFileAccess::ReadBytes& bytes, std::size_t& at, std::vector<Removal>& removals) {
  std::uint64_t count = 0;
  if (!TakeBytes(bytes, at, 2, count)) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t length = 0;
    if (!TakeBytes(bytes, at, 2, length) || bytes.size() - at < length) return false;
    Removal removal;
    removal.path.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
    std::uint64_t modified = 0;
    if (!TakeBytes(bytes, at, 8, removal.identity.size) || !TakeBytes(bytes, at, 8, modified) ||
        !TakeBytes(bytes, at, 8, removal.identity.device) || !TakeBytes(bytes, at, 8, removal.identity.serial))
      return false;
    // The cast undoes the one in Encode, so a time of -1 travels as eight FF bytes and comes back
    // as -1.
    removal.identity.modified = static_cast<std::int64_t>(modified);
    removals.push_back(std::move(removal));
  }
  return true;
}
