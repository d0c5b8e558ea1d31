#include "SaveLeftovers.h"

#include <vector>

#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "CKVDataSetSave.h"
#include "CKVFileAccess.h"
#include "CKVPasswordChange.h"
#include "platform/atomic_file.h"
#include "platform/kernel.h"

namespace {

bool EndsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool IsDataFileName(const std::string& name) {
  const std::string staged = CKVDataSetSave::kStagedSuffix;
  if (EndsWith(name, staged)) return IsDataFileName(name.substr(0, name.size() - staged.size()));
  if (name == CKVDataSetSave::kMarkerFile || name == CKVPasswordChange::kMarkerFile) return true;
  const std::string account = std::string(".") + CKVAccount::kExtension;
  if (name.size() > account.size() &&
      (EndsWith(name, account) || EndsWith(name, account + CKVPasswordChange::kStagedSuffix)))
    return true;
  for (const char* list : {CKVAccountList::kPayeesFile, CKVAccountList::kCategoriesFile, CKVAccountList::kClassesFile,
                           CKVAccountList::kCurrenciesFile, CKVAccountList::kTransactionTypesFile,
                           CKVAccountList::kScheduledFile, CKVAccountList::kFiListFile,
                           CKVAccountList::kPayeeLookUpsFile})
    if (name == list) return true;
  return false;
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
    if (platform::Ansi1252ToUtf16(name) != wide || !IsLeftoverName(name)) continue;
    if (files.Remove(folder + name)) ++removed;
  }
  return removed;
}
