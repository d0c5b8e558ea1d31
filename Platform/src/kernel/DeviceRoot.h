// Internal view of the device root for the kernel's own modules.
#pragma once

#include <string>

namespace platform::detail {

// Changes each time the device root is switched, so that caches tied to one
// root (the registry database, named objects) know to start over.
unsigned DeviceRootGeneration();

// The root's host path, its folder made when missing but not the fixed
// folders below it (the first DeviceRoot makes those): for the start's
// first work, which needs the folder alone.
std::string DeviceRootFolder();

// The root set by the test hook, empty when the environment's is used.
std::string ExplicitDeviceRoot();

// The fixed folders that always exist below the root.
inline constexpr const char* kDocumentsFolder = "My Documents";
inline constexpr const char* kTempFolder = "Temp";
inline constexpr const char* kProgramFilesFolder = "Program Files";
inline constexpr const char* kWindowsFolder = "Windows";

// Creates the fixed folder `name` below the root when missing and returns
// its host path.
std::string EnsureSpecialFolder(const char* name);

}  // namespace platform::detail
