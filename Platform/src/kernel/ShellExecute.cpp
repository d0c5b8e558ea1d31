// ShellExecuteExW: starts device programs as CreateProcessW does.
#include "CommandLine.h"
#include "ProcessObject.h"
#include "platform/kernel.h"
#include "platform/shell.h"

namespace {

using platform::detail::HandleTable;
using platform::detail::ProcessObject;

// hInstApp is typed as a handle but carries a plain number, so the code is widened to pointer size
// before the cast.
HINSTANCE ShellResult(int code) { return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code)); }

int ShellError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
      return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED:
      return SE_ERR_ACCESSDENIED;
    case ERROR_NO_ASSOCIATION:
      return SE_ERR_NOASSOC;
    default:
      // Errors without a case of their own share this code; Fail still leaves the exact error for
      // GetLastError.
      return SE_ERR_OOM;
  }
}

bool IsOpenVerb(LPCWSTR verb) {
  return verb == nullptr || verb[0] == 0 || platform::CompareNoCaseWide(verb, u"open") == 0;
}

BOOL Fail(SHELLEXECUTEINFOW* info, DWORD error) {
  info->hInstApp = ShellResult(ShellError(error));
  SetLastError(error);
  return FALSE;
}

}  // namespace

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) {
  if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Cleared before the checks that follow, so a failed call or one without SEE_MASK_NOCLOSEPROCESS
  // returns no stale handle.
  info->hProcess = nullptr;
  if (info->lpFile == nullptr || info->lpFile[0] == 0) return Fail(info, ERROR_FILE_NOT_FOUND);
  if (!IsOpenVerb(info->lpVerb)) return Fail(info, ERROR_NO_ASSOCIATION);
  const auto arguments =
      platform::detail::SplitCommandLine(info->lpParameters != nullptr ? info->lpParameters : u"");
  DWORD error = ERROR_SUCCESS;
  auto process = ProcessObject::Launch(info->lpFile, arguments, error);
  if (!process) return Fail(info, error);
  // By Win32 convention a value above 32 means success, and the SE_ERR codes lie below that.
  info->hInstApp = ShellResult(42);
  // A handle is made only on request, and the caller must then close it.
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = HandleTable::Instance().Add(process);
  return TRUE;
}
