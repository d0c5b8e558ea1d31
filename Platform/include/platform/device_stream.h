// Standard file streams on device paths, and files written whole or not at
// all. Narrow device paths are Windows-1252 text (the encoding of the
// program's narrow strings); the wide forms take UTF-16.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// Opens `stream` on the file a device path names, found without regard to
// case like CreateFileW (a new file keeps the case given). Refuses paths
// that leave the device root, folders, a missing parent folder and, for
// output, read-only files. Returns whether the stream is open; on failure
// the stream is in a failed state and the last error says why.
bool OpenDeviceFile(std::fstream& stream, const std::string& devicePath, std::ios::openmode mode);
bool OpenDeviceFile(std::ifstream& stream, const std::string& devicePath,
                    std::ios::openmode mode = std::ios::in);
bool OpenDeviceFile(std::ofstream& stream, const std::string& devicePath,
                    std::ios::openmode mode = std::ios::out);
bool OpenDeviceFile(std::fstream& stream, const std::u16string& devicePath, std::ios::openmode mode);
bool OpenDeviceFile(std::ifstream& stream, const std::u16string& devicePath,
                    std::ios::openmode mode = std::ios::in);
bool OpenDeviceFile(std::ofstream& stream, const std::u16string& devicePath,
                    std::ios::openmode mode = std::ios::out);

}  // namespace platform
