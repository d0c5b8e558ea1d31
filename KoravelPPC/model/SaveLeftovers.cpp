#include "SaveLeftovers.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "CKVDataSetSave.h"
#include "CKVFileAccess.h"
#include "CKVPasswordChange.h"
#include "platform/kernel.h"

namespace {

constexpr const char* kTemporaryMark = ".tmp-";
constexpr std::size_t kUniqueLength = 6;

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
  const std::size_t markLength = std::strlen(kTemporaryMark);
  if (name.size() < 1 + markLength + kUniqueLength || name[0] != '.') return false;
  const std::size_t mark = name.size() - kUniqueLength - markLength;
  if (name.compare(mark, markLength, kTemporaryMark) != 0) return false;
  for (std::size_t i = name.size() - kUniqueLength; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return IsDataFileName(name.substr(1, mark - 1));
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
