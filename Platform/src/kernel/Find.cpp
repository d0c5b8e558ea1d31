// FindFirstFileW / FindNextFileW / FindClose.
#include <sys/stat.h>

#include <memory>

#include "DevicePath.h"
#include "FindObject.h"
#include "HandleTable.h"
#include "platform/kernel.h"

using platform::detail::FindObject;
using platform::detail::HandleTable;

namespace {

// Lets each early exit of FindFirstFileW set the error and return the failure value in one step.
HANDLE FailFind(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!pattern || !data) return FailFind(ERROR_INVALID_PARAMETER);
  std::u16string_view text(pattern);
  // The test for empty text must come first, as back() needs a character. A trailing separator
  // leaves no pattern to search for.
  if (text.empty() || text.back() == u'\\' || text.back() == u'/') return FailFind(ERROR_FILE_NOT_FOUND);
  platform::detail::HostPath target;
  if (DWORD error = platform::detail::ResolveDevicePath(text, target, platform::detail::LastComponent::Pattern))
    return FailFind(error);
  if (target.isRoot) return FailFind(ERROR_FILE_NOT_FOUND);
  if (!target.parentIsFolder) return FailFind(ERROR_PATH_NOT_FOUND);

  // The root has no "." and ".." entries; every other folder has.
  bool withDots = target.parent != platform::DeviceRoot();
  // The constructor takes the whole listing at once, so the folder's descriptor is only needed
  // during this call and may go away with `target`.
  auto search = std::make_shared<FindObject>(target.folder.get(), platform::Utf8ToUtf16(target.leaf), withDots);
  // Uses up the first entry, so FindNextFileW goes on with the second. Without a match no handle
  // is made and there is nothing to close.
  if (!search->Next(*data)) return FailFind(ERROR_FILE_NOT_FOUND);
  SetLastError(ERROR_SUCCESS);
  return HandleTable::Instance().Add(std::move(search));
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  auto search = HandleTable::Instance().FindAs<FindObject>(find);
  if (!search) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Reaching the end leaves the handle in the table; the caller still has to call FindClose.
  if (!search->Next(*data)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  // The look-up by type comes first, so Remove is not reached for a handle that isn't found as a
  // search.
  if (!HandleTable::Instance().FindAs<FindObject>(find) || !HandleTable::Instance().Remove(find)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
