/*
 * Loads the account files of a folder as candidates for import and removes them from the list once
 * imported. Loading records each account's file name and, where it can be verified, the file's
 * identity; the later calls look these up by account pointer, so they must do so before the
 * account is deleted.
 */
#include "CKVImportAccountList.h"

#include <new>
#include <vector>

#include "CKVFileAccess.h"
#include "DataFolderNames.h"
#include "platform/kernel.h"

int CKVImportAccountList::LoadImportFolder(const char* folder) {
  if (folder == nullptr) return 1;
  // Names are appended directly to this path, so it must end in a separator.
  m_importFolder = folder;
  m_fileNames.clear();
  m_identities.clear();
  UnreadableFiles().clear();
  std::vector<std::u16string> names;
  if (!CKVFileAccess::Get().ListFolder(m_importFolder, names)) return 1;
  int loaded = 0;
  for (const std::u16string& wide : names) {
    const std::string name = platform::Utf16ToAnsi1252(wide);
    // A name the narrow code page cannot hold could not be opened again.
    if (platform::Ansi1252ToUtf16(name) != wide) continue;
    if (!DataFolderNames::IsAccountFileName(name)) continue;
    auto* account = new CKVAccount(this);
    // Only the last ending is cut: "a.b.kvd" becomes "a.b".
    account->SetName(name.substr(0, name.rfind('.')).c_str());
    CKVFileIdentity before;
    const bool identified = CKVFileAccess::Get().Identify(m_importFolder + name, before);
    // A file that cannot be read stays where it is; the others are offered.
    if (account->Load((m_importFolder + name).c_str()) != 0) {
      delete account;
      UnreadableFiles().push_back(name);
      continue;
    }
    AddSorted(account);
    m_fileNames[account] = name;
    // Stored only when the identity is the same before and after the load, so it belongs to the
    // content that was read.
    if (CKVFileIdentity after; identified && CKVFileAccess::Get().Identify(m_importFolder + name, after) &&
                               after == before)
      m_identities[account] = before;
    ++loaded;
  }
  // A folder without a single loadable account counts as a failure.
  return loaded > 0 ? 0 : 1;
}

std::string CKVImportAccountList::GetFilePath(int index) const {
  const CKVAccount* account = GetAccount(index);
  if (account == nullptr) return std::string();
  const auto file = m_fileNames.find(account);
  if (file != m_fileNames.end()) return m_importFolder + file->second;
  return m_importFolder + account->GetName() + DataFolderNames::kAccountEnding;
}

int CKVImportAccountList::MarkImported(int index) {
  CKVAccount* account = GetAccount(index);
  if (account == nullptr) return 1;
  Delete(account, true);
  return 0;
}

int CKVImportAccountList::MarkImported(int index, CKVSaveRemovals& removals) {
  const CKVAccount* account = GetAccount(index);
  if (account == nullptr) return 1;
  // Must come before MarkImported, which deletes the account that the path and identity are found
  // by. A file with no recorded identity is not added to the removals.
  if (const auto identity = m_identities.find(account); identity != m_identities.end())
    removals.Add(GetFilePath(index), identity->second);
  return MarkImported(index);
}

int CKVImportAccountList::DeleteImportedAccount(int index) {
  if (GetAccount(index) == nullptr) return 1;
  try {
    const std::string path = GetFilePath(index);
    CKVFileAccess& files = CKVFileAccess::Get();
    // A file that is already gone counts as removed.
    const bool removed = files.Remove(path) || !files.Exists(path);
    // The account leaves the list even when its file could not be removed; the result of 1 tells
    // the caller.
    MarkImported(index);
    return removed ? 0 : 1;
  } catch (const std::bad_alloc&) {
    return 2;
  }
}
