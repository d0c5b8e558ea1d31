// Processes: the current one, and device programs started by CreateProcessW.
#include <unistd.h>

#include "PseudoHandles.h"
#include "platform/kernel.h"

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE GetCurrentProcess() { return platform::detail::CurrentProcessPseudoHandle(); }
