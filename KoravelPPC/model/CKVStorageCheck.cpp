#include "CKVStorageCheck.h"

#include <vector>

#include "CKVDataSetSave.h"
#include "CKVFileAccess.h"
#include "DataFolderNames.h"
#include "platform/atomic_file.h"
#include "platform/kernel.h"

namespace {

using Problem = CKVStorageCheck::Problem;

// More than a file's first block: a full storage may still take an empty file.
constexpr DWORD kProbeBytes = 8192;

Problem FromError(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
      return Problem::kFull;
    case ERROR_ACCESS_DENIED:
      return Problem::kReadOnly;
    case ERROR_SHARING_VIOLATION:
      return Problem::kHeld;
    default:
      return Problem::kUnknown;
  }
}

// The folder itself, or the nearest one above it that exists.
std::string ExistingFolder(std::string folder) {
  CKVFileAccess& files = CKVFileAccess::Get();
  while (folder.size() > 1 && !files.IsDirectory(folder)) {
    folder.pop_back();
    folder.erase(folder.rfind('\\') + 1);
  }
  return folder;
}

Problem ProbeWrite(const std::string& folder) {
  // Named as a save's leftover, which a start removes.
  const std::u16string probe =
      platform::Ansi1252ToUtf16(folder + platform::AtomicTemporaryName(DataFolderNames::kSaveMarkerFile, "probe0"));
  HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FromError(GetLastError());
  const std::vector<unsigned char> bytes(kProbeBytes, 0);
  DWORD written = 0;
  Problem problem = Problem::kUnknown;
  if (!WriteFile(file, bytes.data(), kProbeBytes, &written, nullptr) || written != kProbeBytes ||
      !FlushFileBuffers(file))
    problem = FromError(GetLastError());
  CloseHandle(file);
  DeleteFileW(probe.c_str());
  return problem;
}

}  // namespace

CKVStorageCheck::Problem CKVStorageCheck::Diagnose(const std::string& folder) {
  const Problem written = ProbeWrite(ExistingFolder(folder));
  if (written != Problem::kUnknown) return written;
  return CKVDataSetSave::HasUnreadableMarker(folder) ? Problem::kDamagedMarker : Problem::kUnknown;
}

CKVStorageCheck::Problem CKVStorageCheck::ProblemOf(const CKVFileStatus& failure) {
  // What a save's recovery answers for a marker it can neither read nor set aside.
  if (failure.GetError() == ERROR_INVALID_DATA) return Problem::kDamagedMarker;
  return FromError(failure.GetError());
}
