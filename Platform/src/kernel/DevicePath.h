// Mapping of device paths ("\My Documents\Finance\Checking.kvd") to host
// paths below the device root.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "HostDescriptor.h"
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
  // The folders are opened one by one from the root, none through a link
  // that leads out of it, so that a folder swapped for a link meanwhile
  // cannot take a later call outside: calls on the last component go
  // through `folder` (see OpenResolved).
  HostDescriptor root;          // the device root
  HostDescriptor folder;        // the folder holding the last component (the root for the root); open when parentIsFolder
  std::string folderBeneath;    // where `folder` is, from the root, as the host resolves it ("." for the root)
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
// leading out of the root) or ERROR_PATH_NOT_FOUND (empty path, no root).
DWORD ResolveDevicePath(std::u16string_view devicePath, HostPath& out,
                        LastComponent last = LastComponent::Name);

// Opens the last component of a resolved path (open(2) `flags` and `mode`)
// through its folder. A link there is followed only while it stays inside
// the root, and not at all with O_NOFOLLOW; -1 with errno set (EACCES for
// a link leading out).
int OpenResolved(const HostPath& target, int flags, mode_t mode = 0);
// Opens the last component from its folder's descriptor as O_PATH, a link
// there followed wherever it leads (the run scripts link the built
// programs and libraries into the device's folders); -1 with errno set.
int OpenResolvedProgramFile(const HostPath& target);
// The path that reaches an open descriptor, for calls that take a path
// alone (exec, dlopen): "/proc/self/fd/N".
std::string DescriptorPath(int fd);
// The stat of the last component, a link inside the root followed; false
// with errno set.
bool StatResolved(const HostPath& target, struct stat& info);
// The name of the last component in its folder: the existing entry's, else
// the name given; "." for the root.
const std::string& NameInFolder(const HostPath& target);

// Whether a host name (UTF-8) and a device name are equal without regard
// to case.
bool SameNameNoCase(std::string_view hostName, std::u16string_view deviceName);

// Case fold of one UTF-16 unit for name comparisons.
char16_t FoldNameChar(char16_t c);
// The case fold of a name: two names are equal without regard to case
// when their folds are equal.
std::u16string FoldedName(std::u16string_view name);

}  // namespace platform::detail
