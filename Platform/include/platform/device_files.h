// Device files for code that works on host descriptors: each folder of a
// path is opened from the device root in turn, never through a link that
// leads out of it, and the call works on the folder so reached. Writes,
// syncs, closes, creates, renames, removals and folder syncs go through the
// host file calls (platform/host_file_calls.h). Narrow device paths are
// Windows-1252 text. -1 or false on a failure, errno set.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// The platform's error code (ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ...) for
// the errno a failed call below left.
DWORD DeviceCallError(int error);

// open(2) of a device file; with O_WRONLY or O_RDWR a create step.
int OpenDeviceDescriptor(const std::string& devicePath, int flags, unsigned mode = 0);
// stat(2) of a device file or folder.
bool StatDevicePath(const std::string& devicePath, struct stat& info);
// mkdir(2); false with EEXIST when the name exists.
bool MakeDeviceFolder(const std::string& devicePath, unsigned mode);
// The host names (UTF-8) of the entries of a device folder, without "." and "..".
bool ListDeviceFolder(const std::string& devicePath, std::vector<std::string>& names);
// Renames a device file; over an existing `to` only when `replace`. When
// `durable`, the folder of `to` is synced after it.
bool RenameDeviceFile(const std::string& from, const std::string& to, bool replace, bool durable);
// Removes a device file (a link itself, never what it leads to).
bool RemoveDeviceFile(const std::string& devicePath);
// Makes the names in a device folder durable.
bool SyncDeviceFolder(const std::string& devicePath);

// Writes every byte, syncs, closes a descriptor opened for writing.
bool WriteToDescriptor(int fd, const void* data, std::size_t size);
bool SyncDescriptor(int fd);
bool CloseDescriptor(int fd);

}  // namespace platform
