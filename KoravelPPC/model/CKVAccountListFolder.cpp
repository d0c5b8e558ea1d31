// The data set's data folder: opening it, loading and saving the list and
// account files, staging a save, the defaults, retiring and renaming an
// account's file, and the case changes a cut-short rename left.
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "CKVAccountList.h"
#include "CKVArchive.h"
#include "CKVBackgroundCommit.h"
#include "CKVDataSetSave.h"
#include "CKVFileAccess.h"
#include "DataFolderNames.h"
#include "KVText.h"
#include "SaveLeftovers.h"
#include "platform/kernel.h"

namespace {

// A folder entry as narrow text; false when the name has characters the
// narrow code page cannot hold (it could not be opened again by that name).
bool NarrowFileName(const std::u16string& wide, std::string& narrow) {
  narrow = platform::Utf16ToAnsi1252(wide);
  return platform::Ansi1252ToUtf16(narrow) == wide;
}

}  // namespace

int CKVAccountList::MakeDataPath(std::string& out, const char* fileName) const {
  if (m_folder.empty() || fileName == nullptr) return 1;
  out = m_folder + fileName;
  return 0;
}

bool CKVAccountList::FileExists(const std::string& path) {
  return CKVFileAccess::Get().Exists(path);
}

int CKVAccountList::GetExtension(const char* fileName, std::string& out) {
  if (fileName == nullptr) return 1;
  out.clear();
  const char* dot = std::strrchr(fileName, '.');
  if (dot != nullptr && dot != fileName) out = dot + 1;
  return 0;
}

int CKVAccountList::CreateDataFolder() {
  CKVFileAccess& files = CKVFileAccess::Get();
  std::string prefix = "\\";
  std::size_t start = 0;
  while (start < m_folder.size()) {
    std::size_t end = m_folder.find('\\', start);
    if (end == std::string::npos) end = m_folder.size();
    if (end > start) {
      prefix += m_folder.substr(start, end - start) + "\\";
      if (!files.IsDirectory(prefix) && !files.CreateFolder(prefix)) {
        m_fileFailure = CKVFileStatus::FromErrno(errno, prefix);
        return 1;
      }
    }
    start = end + 1;
  }
  return 0;
}

int CKVAccountList::Open(const char* folder) {
  if (!SettleFolder(folder)) return 1;
  return ReadFolder();
}

// A save that stopped half-way is completed or undone before anything is
// read; a missing folder holds none.
bool CKVAccountList::SettleFolder(const char* folder) {
  if (folder == nullptr || folder[0] == '\0') return false;
  m_folder = folder;
  if (m_folder.back() != '\\') m_folder += '\\';
  m_openFailed = true;
  m_unreadableFiles.clear();
  m_fileFailure = CKVFileStatus();
  return SettleInterruptedSave(m_folder);
}

int CKVAccountList::ReadFolder() {
  if (!CKVFileAccess::Get().IsDirectory(m_folder)) return OpenNewFolder();
  SaveLeftovers::RemoveFrom(m_folder);
  RestoreCaseChanges();
  LoadSaveLists(kModeLoad);
  const bool hadAccountFiles = HasAccountFiles();
  if (int result = LoadAccounts(); result != 0) return result;
  m_openFailed = false;
  if (GetCount(false) == 0 && !hadAccountFiles) return CreateDefaultAccounts(false);
  return 0;
}

// A folder made here holds nothing to read: the lists take their defaults
// and the default accounts are made without a look at it.
int CKVAccountList::OpenNewFolder() {
  if (CreateDataFolder() != 0) return 1;
  LoadSaveLists(kModeLoad, nullptr, true);
  m_openFailed = false;
  return CreateDefaultAccounts(true);
}

int CKVAccountList::LoadSaveLists(int mode, CKVDataSetSave* save, bool folderIsNew) {
  struct ListFile {
    CKVItemList* list;
    const char* name;
  };
  const ListFile files[] = {
      {&m_payees, DataFolderNames::kPayeesFile},
      {&m_categories, DataFolderNames::kCategoriesFile},
      {&m_classes, DataFolderNames::kClassesFile},
      {&m_currencies, DataFolderNames::kCurrenciesFile},
      {&m_transactionTypes, DataFolderNames::kTransactionTypesFile},
      {&m_scheduled, DataFolderNames::kScheduledFile},
      {&m_fiList, DataFolderNames::kFiListFile},
      {&m_payeeLookUps, DataFolderNames::kPayeeLookUpsFile},
  };
  int firstFailure = 0;
  for (const ListFile& file : files) {
    std::string path;
    if (MakeDataPath(path, file.name) != 0) return 1;
    if (mode != kModeLoad && file.list->HasLoadFailed()) continue;
    CKVStagedFile* staged = save != nullptr ? &save->Stage(file.name) : nullptr;
    int result = 0;
    if (staged != nullptr) result = file.list->LoadSave(staged->GetPath().c_str(), mode, staged);
    else if (folderIsNew) result = file.list->LoadMissing(path.c_str());
    else result = file.list->LoadSave(path.c_str(), mode);
    if (result != 0 && mode != kModeLoad && save != nullptr) return result;
    if (mode == kModeLoad && file.list->HasLoadFailed()) m_unreadableFiles.push_back(file.name);
    if (result != 0 && firstFailure == 0) firstFailure = result;
  }
  return firstFailure;
}

bool CKVAccountList::SettleInterruptedSave(const std::string& folder) {
  const CKVDataSetSave::Recovery recovery =
      CKVDataSetSave::RecoverFolder(folder, m_saveRemovals.GetImportFolder(), &m_fileFailure);
  if (recovery == CKVDataSetSave::Recovery::kMarkerSetAside) m_markerSetAside = true;
  // The files are whole; the marker left keeps saves from beginning.
  if (recovery == CKVDataSetSave::Recovery::kMarkerLeft) m_fileFailure = CKVFileStatus();
  return recovery != CKVDataSetSave::Recovery::kFailed;
}

int CKVAccountList::SaveAll() {
  CKVDataSetSave save(m_folder);
  if (const int result = StageAll(save); result != 0) return result;
  if (m_fileFailure = save.Commit(); !m_fileFailure) return 1;
  return 0;
}

int CKVAccountList::StageAll(CKVDataSetSave& save) {
  m_fileFailure = CKVFileStatus();
  if (m_openFailed) return 1;
  save.RemoveWith(m_saveRemovals);
  if (m_fileFailure = save.Begin(); !m_fileFailure) return 1;
  const int result = StageFiles(save);
  // The memory the files were written from is not kept past the save.
  CKVArchive::ReleaseSpareImage();
  if (result != 0) m_fileFailure = save.StagingFailure();
  return result;
}

int CKVAccountList::StageFiles(CKVDataSetSave& save) {
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i) {
    if (account->GetName()[0] == '\0') continue;
    std::string path;
    if (account->BuildFileName(account->GetName(), path) != 0) return 1;
    const std::string fileName = path.substr(m_folder.size());
    CKVStagedFile& staged = save.Stage(fileName);
    if (const int result = account->Save(staged.GetPath().c_str(), &staged); result != 0) return result;
  }
  return LoadSaveLists(kModeSave, &save);
}

bool CKVAccountList::HasAccountFiles() const {
  std::vector<std::u16string> names;
  if (!CKVFileAccess::Get().ListFolder(m_folder, names)) return false;
  for (const std::u16string& wide : names) {
    std::string name;
    if (NarrowFileName(wide, name) && DataFolderNames::IsAccountFileName(name) &&
        !DataFolderNames::IsRetiredFileName(name.c_str()))
      return true;
  }
  return false;
}

int CKVAccountList::AddLoadedAccount(const std::string& fileName) {
  auto* account = new CKVAccount(this);
  account->SetName(fileName.substr(0, fileName.rfind('.')).c_str());
  const int result = account->Load((m_folder + fileName).c_str());
  if (result != 0) {
    delete account;
    return result;
  }
  AddSorted(account);
  return 0;
}

int CKVAccountList::LoadAccounts() {
  std::vector<std::u16string> names;
  if (!CKVFileAccess::Get().ListFolder(m_folder, names)) return 1;
  for (const std::u16string& wide : names) {
    std::string name;
    if (!NarrowFileName(wide, name) || !DataFolderNames::IsAccountFileName(name) ||
        DataFolderNames::IsRetiredFileName(name.c_str()))
      continue;
    // Files whose names are no account names (on a desktop file system
    // they can hold characters the device forbids) are left alone.
    if (!CKVAccount::IsValidName(name.substr(0, name.rfind('.')).c_str())) continue;
    if (AddLoadedAccount(name) != 0) m_unreadableFiles.push_back(name);
  }
  return 0;
}

int CKVAccountList::AddAccount(CKVAccount* account) {
  if (const int added = AddAccountToSave(account); added != 0) return added;
  return account->Save(nullptr);
}

int CKVAccountList::AddAccountToSave(CKVAccount* account) {
  if (account == nullptr) return 1;
  if (const std::string trimmed = TrimBlanks(account->GetName()); trimmed != account->GetName())
    account->SetName(trimmed.c_str());
  std::string path;
  if (account->BuildFileName(account->GetName(), path) != 0 || FileExists(path)) return 1;
  AddSorted(account);
  return 0;
}

// The default accounts are written by one staged save: a start cut short
// leaves all of their files or none, and the next start makes them again.
// Their bytes are made here; the save's files are made, written and
// committed by WriteDefaultAccounts, in the background when asked.
int CKVAccountList::CreateDefaultAccounts(bool folderIsNew) {
  std::vector<AccountImage> images;
  int firstFailure = 0;
  for (int i = 0; i < kDefaultAccountCount; ++i) {
    auto* account = new CKVAccount(this);
    account->InitFromDefault(i);
    std::string path;
    AccountImage image;
    if (account->BuildFileName(account->GetName(), path) != 0 || (!folderIsNew && FileExists(path)) ||
        account->SaveImage(image.bytes) != 0) {
      delete account;
      if (firstFailure == 0) firstFailure = 1;
      continue;
    }
    AddSorted(account);
    image.name = path.substr(m_folder.size());
    images.push_back(std::move(image));
  }
  if (firstFailure != 0) return firstFailure;
  if (!m_defaultsInBackground) return (m_fileFailure = WriteDefaultAccounts(m_folder, images)) ? 0 : 1;
  CKVBackgroundCommit::Start(
      [folder = m_folder, images = std::move(images)] { return WriteDefaultAccounts(folder, images); });
  return 0;
}

CKVFileStatus CKVAccountList::WriteDefaultAccounts(const std::string& folder, const std::vector<AccountImage>& images) {
  CKVDataSetSave save(folder);
  if (CKVFileStatus begun = save.Begin(); !begun) return begun;
  for (const AccountImage& image : images) {
    CKVStagedFile& staged = save.Stage(image.name);
    if (!staged.Begin() || !staged.Append(image.bytes.data(), image.bytes.size())) return staged.GetFailure();
    staged.End();
  }
  return save.Commit();
}

int CKVAccountList::RetireAccount(int index) {
  CKVAccount* account = GetAccount(index);
  if (account == nullptr) return 1;
  CKVFileAccess& files = CKVFileAccess::Get();
  std::string oldPath;
  if (account->BuildFileName(account->GetName(), oldPath) == 0 && files.Exists(oldPath)) {
    std::string newPath;
    for (unsigned number = 0; number <= 0xFFFF; ++number) {
      MakeDataPath(newPath, DataFolderNames::RetiredFileName(number).c_str());
      if (!files.Exists(newPath)) break;
      newPath.clear();
    }
    if (newPath.empty() || !files.Move(oldPath, newPath)) return 1;
  }
  Remove(account);
  delete account;
  if (m_currentAccount == index) m_currentAccount = -1;
  else if (m_currentAccount > index) --m_currentAccount;
  return 0;
}

int CKVAccountList::RenameAccount(CKVAccount* account, const char* typedName) {
  const std::string trimmed = TrimBlanks(typedName);
  const char* newName = trimmed.c_str();
  if (account == nullptr || !CKVAccount::IsValidName(newName)) return ERROR_INVALID_NAME;
  if (AccountNameExists(newName, account)) return ERROR_ALREADY_EXISTS;
  if (std::strcmp(account->GetName(), newName) == 0) return 0;
  if (platform::CompareNoCase1252(account->GetName(), newName) != 0) {
    if (const int result = account->Rename(newName); result != 0) return result;
  } else if (const int result = ChangeFileNameCase(*account, newName); result != 0) {
    return result;
  }
  return 0;
}

// File names are compared without regard to case, so the file is moved
// away and back under the new spelling.
int CKVAccountList::ChangeFileNameCase(CKVAccount& account, const char* newName) {
  std::string from;
  std::string to;
  if (account.BuildFileName(account.GetName(), from) != 0 || account.BuildFileName(newName, to) != 0)
    return ERROR_INVALID_NAME;
  CKVFileAccess& files = CKVFileAccess::Get();
  if (files.Exists(from)) {
    const std::string aside = from + DataFolderNames::kCaseChangeSuffix;
    if (files.Exists(aside) || !files.Move(from, aside)) return ERROR_ACCESS_DENIED;
    if (!files.Move(aside, to)) {
      files.Move(aside, from);
      return ERROR_ACCESS_DENIED;
    }
  }
  account.SetName(newName);
  return 0;
}

void CKVAccountList::RestoreCaseChanges() {
  CKVFileAccess& files = CKVFileAccess::Get();
  std::vector<std::u16string> names;
  if (!files.ListFolder(m_folder, names)) return;
  const std::string ending = std::string(DataFolderNames::kAccountEnding) + DataFolderNames::kCaseChangeSuffix;
  for (const std::u16string& wide : names) {
    std::string name;
    if (!NarrowFileName(wide, name) || !DataFolderNames::EndsWith(name, ending)) continue;
    const std::string account =
        m_folder + name.substr(0, name.size() - std::strlen(DataFolderNames::kCaseChangeSuffix));
    // A file of that name is there: the move back was made, or something
    // else took the name; either way the one aside is left alone.
    if (!files.Exists(account)) files.Move(m_folder + name, account);
  }
}
