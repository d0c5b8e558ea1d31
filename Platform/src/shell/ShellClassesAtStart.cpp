// Compiled into every program that links the shell.
#include "platform/shell.h"

namespace {
const bool kShellClassesRegistered = (platform::RegisterShellClasses(), true);
}  // namespace
