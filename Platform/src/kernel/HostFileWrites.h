// Writing and syncing host files.
#pragma once

#include <cstddef>
#include <string>

namespace platform::detail {

// Writes all `size` bytes to `fd`, again after an interrupted write; false
// (errno set) when a write fails or writes nothing.
bool WriteWholeToHost(int fd, const void* data, std::size_t size);

// Opens `path` with `openFlags` and syncs it (a folder with O_DIRECTORY);
// false (errno set) when either fails.
bool SyncHostPath(const std::string& path, int openFlags);

}  // namespace platform::detail
