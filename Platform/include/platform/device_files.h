// Device files for code that works on host descriptors: each folder of a
// path is opened from the device root in turn, never through a link that
// leads out of it, and the call works on the folder so reached. Writes,
// syncs, closes, creates, renames, removals and folder syncs go through the
// host file calls (platform/host_file_calls.h); reads do not. Narrow device
// paths are Windows-1252 text. -1 or false on a failure, errno set.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// The platform's error code (ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ...) for
// the errno a failed call below left.
DWORD DeviceCallError(int error);

// open(2) of a device file; with O_WRONLY or O_RDWR a create step.
int OpenDeviceDescriptor(const std::string& devicePath, int flags, unsigned mode = 0);
// Creates or truncates a device file and opens it for writing, as a create
// step; a link in the file's place is not followed.
int CreateDeviceFileForWriting(const std::string& devicePath, unsigned mode);
// stat(2) of a device file or folder.
bool StatDevicePath(const std::string& devicePath, struct stat& info);
bool DevicePathExists(const std::string& devicePath);
bool IsDeviceFolder(const std::string& devicePath);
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

// Reads a device file whole into the room `room` gives for its size (null
// only for none), the room's pages faulted in first. False with ENOENT when
// there is no such file, EISDIR for a folder, EIO when the file ended
// before its size was read.
bool ReadWholeDeviceFile(const std::string& devicePath, const std::function<void*(std::size_t size)>& room);

// Writes every byte, syncs, closes a descriptor opened for writing.
bool WriteToDescriptor(int fd, const void* data, std::size_t size);
bool SyncDescriptor(int fd);
bool CloseDescriptor(int fd);
// Sets the data written to `fd` on their way to the disk without waiting
// for them, so that a later sync waits less.
void StartDescriptorWriteBack(int fd);

}  // namespace platform
