// Device programs: a device path "...\Name.exe" names the host executable
// "Name" at that place below the device root (the run and test scripts put
// links to the built programs there). A name without a folder is looked up
// in "\Windows".
#pragma once

#include <string>

#include "HostDescriptor.h"
#include "platform/types.h"

namespace platform::detail {

struct DeviceProgram {
  std::u16string devicePath;  // as given, with the folder and ".exe" added when missing
  std::string hostPath;       // the executable (or the link to it)
  // The executable, found from the root's descriptor as every file call
  // finds its file: the program started is the one found, whatever a
  // folder of its path became since.
  HostDescriptor file;
};

// The path that loads the library file at a device path ("\Windows\libName.so"),
// found from the root's descriptor as the programs are: a folder of the
// path swapped for a link afterwards does not change what it loads. Empty
// when there is no such file.
std::string DeviceLibraryPath(const std::u16string& devicePath);

// Finds the program; ERROR_SUCCESS or ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND.
DWORD FindDeviceProgram(const std::u16string& path, DeviceProgram& program);

// Device path of a host path below the device root ("<root>/Program Files/A/B"
// -> "\Program Files\A\B"); the last component is not followed when it is a
// link. Empty when the path is not below the root.
std::u16string DevicePathOfHostPath(const std::string& hostPath);

// The running program's device path (see GetModuleFileNameW).
std::u16string CurrentProgramDevicePath();

}  // namespace platform::detail
