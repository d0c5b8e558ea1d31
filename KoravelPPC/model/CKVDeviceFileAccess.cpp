#include "CKVDeviceFileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/atomic_file.h"
#include "platform/kernel.h"

namespace {

// The data hold the user's finances: new files and folders are the owner's alone.
constexpr mode_t kDataFileMode = 0600;
constexpr mode_t kDataFolderMode = 0700;

// Device paths of the model are narrow Windows-1252 texts.
bool HostPath(const std::string& devicePath, std::string& hostPath) {
  return platform::DevicePathToHostPath(platform::Ansi1252ToUtf16(devicePath), hostPath);
}

struct OpenFile {
  int descriptor;
  std::string hostPath;
};

std::string ParentFolder(const std::string& hostPath) {
  const std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostPath.substr(0, slash);
}

bool SyncHostFolder(const std::string& hostFolder) {
  const int descriptor = ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool ok = ::fsync(descriptor) == 0;
  ::close(descriptor);
  return ok;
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

// Renames one device path over another; `hostTo` the host path renamed to.
bool Rename(const std::string& from, const std::string& to, std::string& hostTo) {
  std::string hostFrom;
  return HostPath(from, hostFrom) && HostPath(to, hostTo) && ::rename(hostFrom.c_str(), hostTo.c_str()) == 0;
}

}  // namespace

CKVFileAccess::ReadStatus CKVDeviceFileAccess::ReadWhole(const std::string& path, ReadBytes& bytes) {
  bytes.clear();
  std::string host;
  if (!HostPath(path, host)) return kReadFailed;
  const int descriptor = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno == ENOENT ? kNotFound : kReadFailed;
  const bool ok = ReadAll(descriptor, bytes);
  ::close(descriptor);
  if (!ok) bytes.clear();
  return ok ? kReadOk : kReadFailed;
}

bool CKVDeviceFileAccess::Exists(const std::string& path) {
  std::string host;
  struct stat info {};
  return HostPath(path, host) && ::stat(host.c_str(), &info) == 0;
}

bool CKVDeviceFileAccess::IsDirectory(const std::string& path) {
  std::string host;
  struct stat info {};
  return HostPath(path, host) && ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CKVDeviceFileAccess::CreateFolder(const std::string& path) {
  std::string host;
  return HostPath(path, host) && (::mkdir(host.c_str(), kDataFolderMode) == 0 || errno == EEXIST);
}

bool CKVDeviceFileAccess::ListFolder(const std::string& folder, std::vector<std::u16string>& names) {
  names.clear();
  std::string host;
  if (!HostPath(folder, host)) return false;
  DIR* directory = ::opendir(host.c_str());
  if (directory == nullptr) return false;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(platform::Utf8ToUtf16(name));
  }
  ::closedir(directory);
  std::sort(names.begin(), names.end());
  return true;
}

bool CKVDeviceFileAccess::Move(const std::string& from, const std::string& to) {
  std::string hostFrom;
  std::string hostTo;
  if (!HostPath(from, hostFrom) || !HostPath(to, hostTo)) return false;
  struct stat info {};
  if (::stat(hostTo.c_str(), &info) == 0) return false;
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) return false;
  SyncHostFolder(ParentFolder(hostTo));
  return true;
}

bool CKVDeviceFileAccess::Remove(const std::string& path) {
  std::string host;
  return HostPath(path, host) && ::unlink(host.c_str()) == 0;
}

CKVFileAccess::FileHandle CKVDeviceFileAccess::CreateForWrite(const std::string& path) {
  std::string host;
  if (!HostPath(path, host)) return nullptr;
  // A link put in the file's place is not followed out of the data folder.
  const int descriptor = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kDataFileMode);
  if (descriptor < 0) return nullptr;
  return new OpenFile{descriptor, host};
}

bool CKVDeviceFileAccess::WriteBytes(FileHandle file, const unsigned char* data, std::size_t size) {
  auto* open = static_cast<OpenFile*>(file);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(open->descriptor, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool CKVDeviceFileAccess::Sync(FileHandle file) {
  return ::fsync(static_cast<OpenFile*>(file)->descriptor) == 0;
}

void CKVDeviceFileAccess::StartWriteBack(FileHandle file) {
  ::sync_file_range(static_cast<OpenFile*>(file)->descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool CKVDeviceFileAccess::CloseFile(FileHandle file) {
  auto* open = static_cast<OpenFile*>(file);
  const bool ok = ::close(open->descriptor) == 0;
  delete open;
  return ok;
}

bool CKVDeviceFileAccess::ReplaceWith(const std::string& from, const std::string& to) {
  std::string hostTo;
  return Rename(from, to, hostTo) && SyncHostFolder(ParentFolder(hostTo));
}

bool CKVDeviceFileAccess::ReplaceUnsynced(const std::string& from, const std::string& to) {
  std::string hostTo;
  return Rename(from, to, hostTo);
}

bool CKVDeviceFileAccess::SyncFolder(const std::string& folder) {
  std::string host;
  return HostPath(folder, host) && SyncHostFolder(host);
}

bool CKVDeviceFileAccess::WriteWhole(const std::string& path, const Bytes& bytes) {
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return platform::WriteDeviceFileAtomically(path, content, kDataFileMode);
}
