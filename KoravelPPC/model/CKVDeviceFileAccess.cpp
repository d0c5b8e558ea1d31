#include "CKVDeviceFileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/atomic_file.h"
#include "platform/device_files.h"
#include "platform/kernel.h"

namespace {

// The data hold the user's finances: new files and folders are the owner's alone.
constexpr mode_t kDataFileMode = 0600;
constexpr mode_t kDataFolderMode = 0700;

struct OpenFile {
  int descriptor;
};

// The device folder holding `path`, ending in its separator.
std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string("\\") : path.substr(0, separator + 1);
}

bool ReadAll(int descriptor, CKVFileAccess::ReadBytes& bytes) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return false;
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

CKVFileAccess::ReadStatus CKVDeviceFileAccess::ReadWhole(const std::string& path, ReadBytes& bytes) {
  bytes.clear();
  const int descriptor = platform::OpenDeviceDescriptor(path, O_RDONLY);
  if (descriptor < 0) return errno == ENOENT ? kNotFound : kReadFailed;
  const bool ok = ReadAll(descriptor, bytes);
  ::close(descriptor);
  if (!ok) bytes.clear();
  return ok ? kReadOk : kReadFailed;
}

bool CKVDeviceFileAccess::Exists(const std::string& path) {
  struct stat info {};
  return platform::StatDevicePath(path, info);
}

bool CKVDeviceFileAccess::IsDirectory(const std::string& path) {
  struct stat info {};
  return platform::StatDevicePath(path, info) && S_ISDIR(info.st_mode);
}

bool CKVDeviceFileAccess::CreateFolder(const std::string& path) {
  return platform::MakeDeviceFolder(path, kDataFolderMode) || errno == EEXIST;
}

bool CKVDeviceFileAccess::ListFolder(const std::string& folder, std::vector<std::u16string>& names) {
  names.clear();
  std::vector<std::string> hostNames;
  if (!platform::ListDeviceFolder(folder, hostNames)) return false;
  for (const std::string& name : hostNames) names.push_back(platform::Utf8ToUtf16(name));
  std::sort(names.begin(), names.end());
  return true;
}

bool CKVDeviceFileAccess::Move(const std::string& from, const std::string& to) {
  if (!platform::RenameDeviceFile(from, to, false, false)) return false;
  platform::SyncDeviceFolder(FolderOf(to));
  return true;
}

bool CKVDeviceFileAccess::Remove(const std::string& path) { return platform::RemoveDeviceFile(path); }

CKVFileAccess::FileHandle CKVDeviceFileAccess::CreateForWrite(const std::string& path) {
  // A link put in the file's place is not followed out of the data folder.
  const int descriptor =
      platform::OpenDeviceDescriptor(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kDataFileMode);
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
  ::sync_file_range(static_cast<OpenFile*>(file)->descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool CKVDeviceFileAccess::CloseFile(FileHandle file) {
  auto* open = static_cast<OpenFile*>(file);
  const bool ok = platform::CloseDescriptor(open->descriptor);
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
  return CKVFileStatus(GetLastError(), path);
}
