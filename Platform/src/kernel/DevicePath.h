// Mapping of device paths ("\My Documents\Finance\Checking.kvd") to host
// paths below the device root.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::detail {

struct HostPath {
  std::string path;             // host path of the whole device path
  std::string parent;           // host path of the folder holding the last component
  std::string leaf;             // host name of the last component (empty for the root)
  std::string givenLeaf;        // the last component as given (UTF-8)
  bool isRoot = false;          // the path names the root folder itself
  bool parentIsFolder = false;  // every folder above the last component exists
  bool exists = false;          // the last component names an existing entry
  bool leafLinkEscapes = false; // the last component is a link that leads outside the root
};

enum class LastComponent {
  Name,     // the last component is a name looked up like the others
  Pattern,  // the last component is a '*' / '?' pattern, kept as given
};

// Maps `devicePath` below the device root. Both '\' and '/' separate; the
// path is taken from the root whether or not it starts with a separator.
// Existing components are matched without regard to case; the rest keep
// the case given. Returns ERROR_SUCCESS, or ERROR_INVALID_NAME (NUL,
// characters a name cannot hold), ERROR_ACCESS_DENIED ("..", a folder link
// leading out of the root) or ERROR_PATH_NOT_FOUND (empty path).
DWORD ResolveDevicePath(std::u16string_view devicePath, HostPath& out,
                        LastComponent last = LastComponent::Name);

// Whether a host name (UTF-8) and a device name are equal without regard
// to case.
bool SameNameNoCase(std::string_view hostName, std::u16string_view deviceName);

// Case fold of one UTF-16 unit for name comparisons.
char16_t FoldNameChar(char16_t c);

}  // namespace platform::detail
