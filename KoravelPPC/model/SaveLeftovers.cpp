/*
 * Finds temporary files by name and removes those whose target is a file of the data set. Their
 * contents are not read, so the name test alone decides what is deleted.
 */
#include "SaveLeftovers.h"

#include <cstring>
#include <vector>

#include "CKVFileAccess.h"
#include "DataFolderNames.h"
#include "platform/atomic_file.h"
#include "platform/kernel.h"

namespace {

using Names = DataFolderNames;

bool IsDataFileName(const std::string& name) {
  // Strips the suffix and judges the rest, so a staged file counts only when its base name does.
  if (Names::EndsWith(name, Names::kSaveStagedSuffix))
    return IsDataFileName(name.substr(0, name.size() - std::strlen(Names::kSaveStagedSuffix)));
  if (name == Names::kSaveMarkerFile || name == Names::kPasswordMarkerFile) return true;
  if (Names::IsAccountFileName(name) ||
      Names::EndsWith(name, std::string(Names::kAccountEnding) + Names::kPasswordStagedSuffix))
    return true;
  return Names::IsListFileName(name);
}

}  // namespace

bool SaveLeftovers::IsLeftoverName(const std::string& name) {
  const std::string target = platform::AtomicTemporaryTarget(name);
  return !target.empty() && IsDataFileName(target);
}

int SaveLeftovers::RemoveFrom(const std::string& folder) {
  CKVFileAccess& files = CKVFileAccess::Get();
  std::vector<std::u16string> names;
  if (!files.ListFolder(folder, names)) return 0;
  int removed = 0;
  for (const std::u16string& wide : names) {
    const std::string name = platform::Utf16ToAnsi1252(wide);
    // A name with characters outside code page 1252 does not survive the way there and back; it is
    // skipped, as its converted form could name another file.
    if (platform::Ansi1252ToUtf16(name) != wide || !IsLeftoverName(name)) continue;
    if (files.Remove(folder + name)) ++removed;
  }
  return removed;
}
