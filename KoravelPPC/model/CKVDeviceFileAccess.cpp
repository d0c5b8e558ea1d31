/*
 * Carries out the data-folder operations with platform calls and turns their outcome into the
 * interface's results. A write in steps goes from CreateForWrite through WriteBytes to Sync and
 * CloseFile, with a heap-allocated OpenFile as the opaque handle between them. WriteWhole needs no
 * handle, as it leaves the whole job to the platform's atomic write.
 */
#include "CKVDeviceFileAccess.h"

#include <algorithm>
#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/device_files.h"
#include "platform/kernel.h"

namespace {

// The data hold the user's finances: new files and folders are the owner's alone.
constexpr unsigned kDataFileMode = 0600;
// A folder needs the execute bit as well, or its owner could not open the files in it.
constexpr unsigned kDataFolderMode = 0700;

// Boxed so that a null handle can mean failure: 0 is a valid descriptor and would look like null
// if cast to a pointer.
struct OpenFile {
  int descriptor;
};

// The device folder holding `path`, ending in its separator.
std::string FolderOf(const std::string& path) {
  // Either separator counts: "\Data\x.kvd" gives "\Data\", and a bare "x.kvd" gives the root "\".
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string("\\") : path.substr(0, separator + 1);
}

}  // namespace

CKVFileAccess::ReadStatus CKVDeviceFileAccess::ReadWhole(const std::string& path, ReadBytes& bytes) {
  bytes.clear();
  const bool read = platform::ReadWholeDeviceFile(path, [&bytes](std::size_t size) {
    bytes.resize(size);
    return static_cast<void*>(bytes.data());
  });
  if (read) return kReadOk;
  // Taken before anything else runs that could change errno.
  const int error = errno;
  bytes.clear();
  return error == ENOENT ? kNotFound : kReadFailed;
}

bool CKVDeviceFileAccess::Exists(const std::string& path) { return platform::DevicePathExists(path); }

bool CKVDeviceFileAccess::IsDirectory(const std::string& path) { return platform::IsDeviceFolder(path); }

bool CKVDeviceFileAccess::CreateFolder(const std::string& path) {
  // A folder that is already there counts as created, so callers need not check first.
  return platform::MakeDeviceFolder(path, kDataFolderMode) || errno == EEXIST;
}

bool CKVDeviceFileAccess::ListFolder(const std::string& folder, std::vector<std::u16string>& names) {
  names.clear();
  std::vector<std::string> hostNames;
  if (!platform::ListDeviceFolder(folder, hostNames)) return false;
  for (const std::string& name : hostNames) names.push_back(platform::Utf8ToUtf16(name));
  // Sorted by UTF-16 code unit, so the order does not depend on the file system; "B" comes before
  // "a".
  std::sort(names.begin(), names.end());
  return true;
}

bool CKVDeviceFileAccess::Move(const std::string& from, const std::string& to) {
  if (!platform::RenameDeviceFile(from, to, false, false)) return false;
  // The rename has already happened, so the result of this sync does not change the answer.
  platform::SyncDeviceFolder(FolderOf(to));
  return true;
}

bool CKVDeviceFileAccess::Remove(const std::string& path) { return platform::RemoveDeviceFile(path); }

bool CKVDeviceFileAccess::Identify(const std::string& path, CKVFileIdentity& identity) {
  struct stat info {};
  // Only regular files have an identity; for anything else `identity` is left as it was.
  if (!platform::StatDevicePath(path, info) || !S_ISREG(info.st_mode)) return false;
  identity.size = static_cast<std::uint64_t>(info.st_size);
  // Widened before multiplying, so the product is computed in 64 bits: 2 s and 5 ns give
  // 2000000005.
  identity.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.serial = static_cast<std::uint64_t>(info.st_ino);
  return true;
}

CKVFileAccess::FileHandle CKVDeviceFileAccess::CreateForWrite(const std::string& path) {
  // A link put in the file's place is not followed out of the data folder.
  const int descriptor = platform::CreateDeviceFileForWriting(path, kDataFileMode);
  if (descriptor < 0) return nullptr;
  return new OpenFile{descriptor};
}

bool CKVDeviceFileAccess::WriteBytes(FileHandle file, const unsigned char* data, std::size_t size) {
  return platform::WriteToDescriptor(static_cast<OpenFile*>(file)->descriptor, data, size);
}

bool CKVDeviceFileAccess::Sync(FileHandle file) {
  return platform::SyncDescriptor(static_cast<OpenFile*>(file)->descriptor);
}

void CKVDeviceFileAccess::StartWriteBack(FileHandle file) {
  platform::StartDescriptorWriteBack(static_cast<OpenFile*>(file)->descriptor);
}

bool CKVDeviceFileAccess::CloseFile(FileHandle file) {
  auto* open = static_cast<OpenFile*>(file);
  const bool ok = platform::CloseDescriptor(open->descriptor);
  // Freed even when the close failed, so the handle must not be used again either way.
  delete open;
  return ok;
}

bool CKVDeviceFileAccess::ReplaceWith(const std::string& from, const std::string& to) {
  return platform::RenameDeviceFile(from, to, true, true);
}

bool CKVDeviceFileAccess::ReplaceUnsynced(const std::string& from, const std::string& to) {
  return platform::RenameDeviceFile(from, to, true, false);
}

bool CKVDeviceFileAccess::SyncFolder(const std::string& folder) { return platform::SyncDeviceFolder(folder); }

CKVFileStatus CKVDeviceFileAccess::WriteWhole(const std::string& path, const Bytes& bytes) {
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (platform::WriteDeviceFileAtomically(path, content, kDataFileMode)) return CKVFileStatus();
  // The reason comes from GetLastError here, not errno; a code of 0 still makes a failed status.
  return CKVFileStatus(GetLastError(), path);
}
