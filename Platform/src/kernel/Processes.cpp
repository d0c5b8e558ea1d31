// Processes: the current one, and device programs started by CreateProcessW.
#include <unistd.h>

#include <cstdio>

#include "CommandLine.h"
#include "CurrentIds.h"
#include "ProcessObject.h"
#include "PseudoHandles.h"
#include "platform/kernel.h"

namespace {

using platform::detail::HandleTable;
using platform::detail::ProcessObject;

std::shared_ptr<ProcessObject> FindProcess(HANDLE handle) {
  auto process = HandleTable::Instance().FindAs<ProcessObject>(handle);
  if (!process) SetLastError(ERROR_INVALID_HANDLE);
  return process;
}

}  // namespace

BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION information) {
  std::vector<std::u16string> arguments =
      platform::detail::SplitCommandLine(commandLine != nullptr ? commandLine : u"");
  std::u16string program;
  if (application != nullptr && application[0] != 0) {
    program = application;
  } else if (!arguments.empty()) {
    // Without an application name the command line starts with the program.
    program = arguments.front();
    arguments.erase(arguments.begin());
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD error = ERROR_SUCCESS;
  auto process = ProcessObject::Launch(program, arguments, error);
  if (!process) {
    SetLastError(error);
    return FALSE;
  }
  if (information != nullptr) {
    // The main thread's handle names the process too: it ends with it.
    information->hProcess = HandleTable::Instance().Add(process);
    information->hThread = HandleTable::Instance().Add(process);
    information->dwProcessId = static_cast<DWORD>(process->pid());
    information->dwThreadId = static_cast<DWORD>(process->pid());
  }
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode) {
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (handle == platform::detail::CurrentProcessPseudoHandle()) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto process = FindProcess(handle);
  if (!process) return FALSE;
  *exitCode = process->finished() ? process->exitCode() : STILL_ACTIVE;
  return TRUE;
}

BOOL TerminateProcess(HANDLE handle, UINT exitCode) {
  if (handle == platform::detail::CurrentProcessPseudoHandle()) ExitProcess(exitCode);
  auto process = FindProcess(handle);
  if (!process) return FALSE;
  if (!process->Terminate(exitCode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

DWORD GetCurrentProcessId() { return platform::detail::CurrentIds::Process(); }

HANDLE GetCurrentProcess() { return platform::detail::CurrentProcessPseudoHandle(); }

void ExitProcess(UINT exitCode) {
  // As on the device, the process ends at once: other threads are not
  // joined and static objects are not destroyed.
  std::fflush(nullptr);
  _exit(static_cast<int>(exitCode & 0xFF));
}
