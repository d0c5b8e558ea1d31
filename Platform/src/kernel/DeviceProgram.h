// Device programs: a device path "...\Name.exe" names the host executable
// "Name" at that place below the device root (the run and test scripts put
// links to the built programs there). A name without a folder is looked up
// in "\Windows".
#pragma once

#include <string>

#include "platform/types.h"

namespace platform::detail {

struct DeviceProgram {
  std::u16string devicePath;  // as given, with the folder and ".exe" added when missing
  std::string hostPath;       // the executable (or the link to it)
};

// Finds the program; ERROR_SUCCESS or ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND.
DWORD FindDeviceProgram(const std::u16string& path, DeviceProgram& program);

// Device path of a host path below the device root ("<root>/Program Files/A/B"
// -> "\Program Files\A\B"); the last component is not followed when it is a
// link. Empty when the path is not below the root.
std::u16string DevicePathOfHostPath(const std::string& hostPath);

// The running program's device path (see GetModuleFileNameW).
std::u16string CurrentProgramDevicePath();

}  // namespace platform::detail
