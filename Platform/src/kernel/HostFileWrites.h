// Writing, syncing, renaming and removing host files: the steps of the
// layer's durable writes, made through the host file calls
// (platform/host_file_calls.h) so that tests can fail them.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "DevicePath.h"
#include "platform/host_file_calls.h"

namespace platform::detail {

// Writes all `size` bytes to `fd`, again after an interrupted write; false
// (errno set) when a write fails or writes nothing. The first form is the
// plain host's, the second the installed calls'.
bool WriteWholeToHost(int fd, const void* data, std::size_t size);
bool WriteWholeThroughCalls(int fd, const void* data, std::size_t size);

// Syncs and closes a descriptor opened for writing; false (errno set) when
// either failed. The descriptor is closed in every case.
bool SyncAndCloseThroughCalls(int fd);

// Creates and opens (read-write, owner only) a new file under a temporary
// name beside the last component of `target` (platform::AtomicTemporaryName);
// `name` its name in the folder. -1 with errno set.
int CreateTemporaryBeside(const HostPath& target, std::string& name);

// Opens the last component for writing (open(2) flags with O_WRONLY or
// O_RDWR) as a create step.
int OpenResolvedForWrite(const HostPath& target, int flags, mode_t mode);

// renameat2(2) and unlinkat(2) as steps; false with errno set.
bool RenameInFolders(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                     unsigned flags = 0);
bool RemoveInFolder(int folder, const std::string& name, int flags = 0);
// mkdirat(2) as a step; false with errno set.
bool MakeFolderInFolder(int folder, const std::string& name, mode_t mode);

// Makes the names in the folder `folder` (a descriptor of it, perhaps
// O_PATH) durable; false with errno set.
bool SyncFolder(int folder);

}  // namespace platform::detail
