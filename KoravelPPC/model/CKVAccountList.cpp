#include "CKVAccountList.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "AmountSum.h"
#include "Amounts.h"
#include "CKVArchive.h"
#include "CKVBackgroundCommit.h"
#include "CKVDataSetSave.h"
#include "CKVFileAccess.h"
#include "CUpcomingTxnList.h"
#include "ExactRate.h"
#include "KVText.h"
#include "SaveLeftovers.h"
#include "platform/kernel.h"

namespace {

constexpr int kRetiredNameLength = 30;
// An account file moved aside while its name changes case.
constexpr const char* kCaseChangeSuffix = ".rename";
constexpr int kRetiredPrefixLength = 22;

// A folder entry as narrow text; false when the name has characters the
// narrow code page cannot hold (it could not be opened again by that name).
bool NarrowFileName(const std::u16string& wide, std::string& narrow) {
  narrow = platform::Utf16ToAnsi1252(wide);
  return platform::Ansi1252ToUtf16(narrow) == wide;
}

std::string RetiredFileName(unsigned number) {
  char name[kRetiredNameLength + 1];
  std::snprintf(name, sizeof name, "%s%04X.%s", std::string(kRetiredPrefixLength, 'X').c_str(), number,
                CKVAccount::kExtension);
  return name;
}

}  // namespace

CKVAccountList::CKVAccountList() = default;

CKVAccountList::~CKVAccountList() {
  RemoveAll(true, true);
}

int CKVAccountList::MakeDataPath(std::string& out, const char* fileName) const {
  if (m_folder.empty() || fileName == nullptr) return 1;
  out = m_folder + fileName;
  return 0;
}

bool CKVAccountList::FileExists(const std::string& path) {
  CKVBackgroundCommit::WaitUnlessCommitting();
  return CKVFileAccess::Get().Exists(path);
}

int CKVAccountList::GetExtension(const char* fileName, std::string& out) {
  if (fileName == nullptr) return 1;
  out.clear();
  const char* dot = std::strrchr(fileName, '.');
  if (dot != nullptr && dot != fileName) out = dot + 1;
  return 0;
}

bool CKVAccountList::IsRetiredFileName(const char* fileName) {
  if (fileName == nullptr || std::strlen(fileName) != kRetiredNameLength) return false;
  for (int i = 0; i < kRetiredPrefixLength; ++i)
    if (fileName[i] != 'X') return false;
  for (int i = kRetiredPrefixLength; i < kRetiredPrefixLength + 4; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(fileName[i]))) return false;
  return std::strcmp(fileName + kRetiredPrefixLength + 4, ".kvd") == 0;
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
  CKVBackgroundCommit::WaitUnlessCommitting();
  if (!CKVFileAccess::Get().IsDirectory(m_folder) && CreateDataFolder() != 0) return 1;
  SaveLeftovers::RemoveFrom(m_folder);
  RestoreCaseChanges();
  LoadSaveLists(kModeLoad);
  const bool hadAccountFiles = HasAccountFiles();
  if (int result = LoadAccounts(); result != 0) return result;
  m_openFailed = false;
  if (GetCount(false) == 0 && !hadAccountFiles) return CreateDefaultAccounts();
  return 0;
}

int CKVAccountList::LoadSaveLists(int mode, CKVDataSetSave* save) {
  struct ListFile {
    CKVItemList* list;
    const char* name;
  };
  const ListFile files[] = {
      {&m_payees, kPayeesFile},         {&m_categories, kCategoriesFile},
      {&m_classes, kClassesFile},       {&m_currencies, kCurrenciesFile},
      {&m_transactionTypes, kTransactionTypesFile}, {&m_scheduled, kScheduledFile},
      {&m_fiList, kFiListFile},         {&m_payeeLookUps, kPayeeLookUpsFile},
  };
  int firstFailure = 0;
  for (const ListFile& file : files) {
    std::string path;
    if (MakeDataPath(path, file.name) != 0) return 1;
    if (mode != kModeLoad && file.list->HasLoadFailed()) continue;
    const std::string target = save != nullptr ? save->Stage(file.name) : path;
    const int result = file.list->LoadSave(
        target.c_str(), mode, save != nullptr ? CKVFileAccess::WriteKind::kStaged : CKVFileAccess::WriteKind::kWhole);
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
  CKVDataSetSave::TakeStagingFailure();  // one an earlier write left
  const int result = StageFiles(save);
  // The memory the files were written from is not kept past the save.
  CKVArchive::ReleaseSpareImage();
  if (result != 0) m_fileFailure = CKVDataSetSave::TakeStagingFailure();
  return result;
}

int CKVAccountList::StageFiles(CKVDataSetSave& save) {
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i) {
    if (account->GetName()[0] == '\0') continue;
    std::string path;
    if (account->BuildFileName(account->GetName(), path) != 0) return 1;
    const std::string fileName = path.substr(m_folder.size());
    if (const int result = account->Save(save.Stage(fileName).c_str(), CKVFileAccess::WriteKind::kStaged); result != 0)
      return result;
  }
  return LoadSaveLists(kModeSave, &save);
}

bool CKVAccountList::HasAccountFiles() const {
  std::vector<std::u16string> names;
  if (!CKVFileAccess::Get().ListFolder(m_folder, names)) return false;
  for (const std::u16string& wide : names) {
    std::string name;
    std::string extension;
    if (NarrowFileName(wide, name) && GetExtension(name.c_str(), extension) == 0 &&
        extension == CKVAccount::kExtension && !IsRetiredFileName(name.c_str()))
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
    std::string extension;
    if (!NarrowFileName(wide, name) || GetExtension(name.c_str(), extension) != 0 ||
        extension != CKVAccount::kExtension || IsRetiredFileName(name.c_str()))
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
int CKVAccountList::CreateDefaultAccounts() {
  auto save = std::make_shared<CKVDataSetSave>(m_folder);
  if (m_fileFailure = save->Begin(); !m_fileFailure) return 1;
  CKVDataSetSave::TakeStagingFailure();  // one an earlier write left
  int firstFailure = 0;
  for (int i = 0; i < kDefaultAccountCount; ++i) {
    auto* account = new CKVAccount(this);
    account->InitFromDefault(i);
    std::string path;
    if (account->BuildFileName(account->GetName(), path) != 0 || FileExists(path)) {
      delete account;
      if (firstFailure == 0) firstFailure = 1;
      continue;
    }
    AddSorted(account);
    const int result =
        account->Save(save->Stage(path.substr(m_folder.size())).c_str(), CKVFileAccess::WriteKind::kStaged);
    if (result != 0 && firstFailure == 0) {
      firstFailure = result;
      m_fileFailure = CKVDataSetSave::TakeStagingFailure();
    }
  }
  if (firstFailure != 0) return firstFailure;
  if (!m_defaultsInBackground) return (m_fileFailure = save->Commit()) ? 0 : 1;
  CKVBackgroundCommit::Start([save] { return save->Commit(); });
  return 0;
}

int CKVAccountList::RetireAccount(int index) {
  CKVAccount* account = GetAccount(index);
  if (account == nullptr) return 1;
  CKVBackgroundCommit::WaitUnlessCommitting();
  CKVFileAccess& files = CKVFileAccess::Get();
  std::string oldPath;
  if (account->BuildFileName(account->GetName(), oldPath) == 0 && files.Exists(oldPath)) {
    std::string newPath;
    for (unsigned number = 0; number <= 0xFFFF; ++number) {
      MakeDataPath(newPath, RetiredFileName(number).c_str());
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

int CKVAccountList::GetAccountCount(int* count) const {
  if (count != nullptr) *count = GetCount(false);
  return 0;
}

int CKVAccountList::SetCurrentAccountIndex(int index) {
  if (GetAccount(index) == nullptr) return 1;
  m_currentAccount = index;
  return 0;
}

CKVAccount* CKVAccountList::FindAccountByUid(const ItemUid& id) const {
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i)
    if (account->GetId() == id) return account;
  return nullptr;
}

CKVAccount* CKVAccountList::FindAccountByTransactionUid(const ItemUid& id) const {
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i)
    if (account->FindTransaction(id) != nullptr) return account;
  return nullptr;
}

int CKVAccountList::GetAccountIndexByTransactionUid(const ItemUid& id) const {
  const CKVAccount* account = FindAccountByTransactionUid(id);
  return account != nullptr ? IndexOf(account) : -1;
}

bool CKVAccountList::AccountNameExists(const char* name, const CKVAccount* except) const {
  if (name == nullptr) return false;
  const std::string trimmed = TrimBlanks(name);
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i)
    if (account != except && platform::CompareNoCase1252(account->GetName(), trimmed.c_str()) == 0) return true;
  return false;
}

bool CKVAccountList::IsOnlineAccountInUse(const char* bankId, const char* accountNumber,
                                          const CKVAccount* except) const {
  if (bankId == nullptr || accountNumber == nullptr) return false;
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i)
    if (account != except && std::strcmp(account->GetBankId(), bankId) == 0 &&
        std::strcmp(account->GetAccountNumber(), accountNumber) == 0)
      return true;
  return false;
}

std::string CKVAccountList::GetAccountName(const ItemUid& id) const {
  const CKVAccount* account = FindAccountByUid(id);
  return account != nullptr ? account->GetName() : "";
}

std::string CKVAccountList::GetAccountLabel(const ItemUid& id) const {
  const CKVAccount* account = FindAccountByUid(id);
  return account != nullptr ? account->GetLabel() : "[]";
}

int CKVAccountList::FindAccountUidByLabel(const char* text, ItemUid* out) const {
  if (out != nullptr) *out = kNoItemUid;
  if (text == nullptr) return 1;
  std::string name = text;
  if (text[0] == '[') {
    name = text + 1;
    name = name.substr(0, name.find(']'));
  }
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i) {
    if (name == account->GetName()) {
      if (out != nullptr) *out = account->GetId();
      break;
    }
  }
  return 0;
}

int CKVAccountList::GetCategoryText(const ItemUid& id, std::string& text, std::uint16_t* icon) const {
  std::uint16_t found = 0;
  int result = 0;
  text.clear();
  if (ItemUid::IsZero(id)) {
    if (icon != nullptr) *icon = 0;
    return 0;
  }
  if (id == kSplitItemUid) {
    text = kSplitText;
    found = kSplitIcon;
  } else if (const CKVAccount* account = FindAccountByUid(id)) {
    text = account->GetName();
    found = account->GetIcon();
  } else if (const CKVCategoryItem* category = m_categories.FindByUid(id)) {
    text = category->GetFullName(m_categories);
    found = category->GetIcon();
  } else {
    result = 1;
  }
  if (icon != nullptr) *icon = found;
  return result;
}

int CKVAccountList::GetCategoryLabel(const ItemUid& id, std::string& text, std::uint16_t* icon) const {
  const int result = GetCategoryText(id, text, icon);
  if (result != 0 || ItemUid::IsZero(id) || id == kSplitItemUid) return result;
  if (const CKVAccount* account = FindAccountByUid(id)) text = account->GetLabel();
  else text = m_categories.GetNameByUid(id);
  return 0;
}

std::uint16_t CKVAccountList::GetCategoryIcon(const ItemUid& id) const {
  if (ItemUid::IsZero(id)) return 0;
  if (const CKVCategoryItem* category = m_categories.FindByUid(id)) return category->GetIcon();
  if (const CKVAccount* account = FindAccountByUid(id)) return account->GetIcon();
  return id == kSplitItemUid ? kSplitIcon : 0;
}

int CKVAccountList::ParseCategoryText(const char* text, ItemUid* out) {
  if (out != nullptr) *out = kNoItemUid;
  if (text == nullptr) return 1;
  if (out == nullptr || text[0] == '\0') return 0;
  if (std::strcmp(text, kSplitText) == 0) {
    *out = kSplitItemUid;
    return 0;
  }
  if (text[0] == '[') return FindAccountUidByLabel(text, out);
  m_categories.FindOrAddByText(out, text, true);
  return 0;
}

std::int64_t CKVAccountList::ConvertAmount(std::int64_t amount, double rate) {
  return ExactRate(rate).Apply(amount);
}

std::int64_t CKVAccountList::ConvertToHomeCurrency(std::int64_t amount, std::uint8_t currencyId) const {
  if (currencyId == m_currencies.GetHomeCurrencyId()) return amount;
  const CCurrencyItem* currency = m_currencies.FindById(currencyId);
  if (currency == nullptr || currency->GetRate() == 0.0) return amount;
  return ConvertAmount(amount, currency->GetRate());
}

std::int64_t CKVAccountList::GetTotalBalance(int kind) const {
  AmountSum total;
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i) {
    if (!account->IsInTotal()) continue;
    std::int64_t balance = account->GetBalanceByKind(kind);
    // A rate of 0 counts nothing here, unlike a single conversion.
    if (account->GetCurrencyId() != m_currencies.GetHomeCurrencyId())
      if (const CCurrencyItem* currency = m_currencies.FindById(account->GetCurrencyId()))
        balance = ConvertAmount(balance, currency->GetRate());
    total.Add(balance);
  }
  return total.Saturated();
}

int CKVAccountList::ResetAccountCurrency(std::uint8_t currencyId) {
  const std::uint8_t home = m_currencies.GetHomeCurrencyId();
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i)
    if (account->GetCurrencyId() == currencyId) account->SetCurrencyId(home);
  return 0;
}

int CKVAccountList::CountAccountsInCurrency(std::uint8_t currencyId) const {
  int count = 0;
  for (CKVItem* item : *this)
    if (static_cast<const CKVAccount*>(item)->GetCurrencyId() == currencyId) ++count;
  return count;
}

int CKVAccountList::GetPayeeList(CKVPayeeList** out) {
  if (out == nullptr) return 1;
  *out = &m_payees;
  return 0;
}

int CKVAccountList::GetCategoryList(CKVCategoryList** out) {
  if (out == nullptr) return 1;
  *out = &m_categories;
  return 0;
}

int CKVAccountList::GetClassList(CClassList** out) {
  if (out == nullptr) return 1;
  *out = &m_classes;
  return 0;
}

int CKVAccountList::GetCurrencyList(CCurrencyList** out) {
  if (out == nullptr) return 1;
  *out = &m_currencies;
  return 0;
}

int CKVAccountList::GetTransactionTypeList(CTransactionTypeList** out) {
  if (out == nullptr) return 1;
  *out = &m_transactionTypes;
  return 0;
}

int CKVAccountList::GetScheduledList(CScheduledList** out) {
  if (out == nullptr) return 1;
  *out = &m_scheduled;
  return 0;
}

int CKVAccountList::GetPayeeLookUpList(CKVPayeeLookUpList** out) {
  if (out == nullptr) return 1;
  *out = &m_payeeLookUps;
  return 0;
}

int CKVAccountList::GetAccountTypeCount(int* count) {
  if (count != nullptr) *count = 8;
  return 0;
}

int CKVAccountList::GetAccountTypeInfo(int index, AccountTypeInfo* out) {
  if (index < 0 || index >= 8 || out == nullptr) return 1;
  *out = kAccountTypes[index];
  return 0;
}

int CKVAccountList::RenameAccount(CKVAccount* account, const char* typedName) {
  const std::string trimmed = TrimBlanks(typedName);
  const char* newName = trimmed.c_str();
  if (account == nullptr || !CKVAccount::IsValidName(newName)) return ERROR_INVALID_NAME;
  if (AccountNameExists(newName, account)) return ERROR_ALREADY_EXISTS;
  if (std::strcmp(account->GetName(), newName) == 0) return 0;
  CKVBackgroundCommit::WaitUnlessCommitting();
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
    const std::string aside = from + kCaseChangeSuffix;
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
  const std::string ending = std::string(".") + CKVAccount::kExtension + kCaseChangeSuffix;
  for (const std::u16string& wide : names) {
    std::string name;
    if (!NarrowFileName(wide, name) || name.size() <= ending.size() ||
        name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
      continue;
    const std::string account = m_folder + name.substr(0, name.size() - std::strlen(kCaseChangeSuffix));
    // A file of that name is there: the move back was made, or something
    // else took the name; either way the one aside is left alone.
    if (!files.Exists(account)) files.Move(m_folder + name, account);
  }
}

int CKVAccountList::PostScheduledTransaction(CUpcomingTransItem* occurrence) {
  CScheduledItem* item = occurrence != nullptr ? occurrence->GetScheduledItem() : nullptr;
  if (item == nullptr) return 1;
  CKVAccount* account = FindAccountByUid(item->GetAccount());
  if (account == nullptr) return 1;
  auto* transaction = new (std::nothrow) CTransaction(item->GetRecord(), occurrence->GetDueDate());
  if (transaction == nullptr) return 1;
  const bool numbered = transaction->HasNumberedType();
  const std::uint32_t number = account->GetLastCheckNumber() + 1;
  if (numbered) transaction->SetCheckNumber(number);
  if (account->AddTransaction(transaction) != 0) {
    delete transaction;
    return 1;
  }
  if (numbered) account->SetLastCheckNumber(number);
  m_scheduled.AdvanceAfterPosting(occurrence);
  return 0;
}

int CKVAccountList::SkipScheduledTransaction(CUpcomingTransItem* occurrence) {
  m_scheduled.AdvanceAfterPosting(occurrence);
  return 0;
}

int CKVAccountList::MemorizePayee(const CTransaction* transaction) {
  if (transaction == nullptr) return 1;
  if (CKVPayeeItem* payee = m_payees.FindByName(transaction->GetName())) payee->Memorize(*transaction);
  return 0;
}

int CKVAccountList::CompareAccounts(int key, bool ascending, const CKVAccount* a, const CKVAccount* b) {
  if (key != 0 && key != 1) return 0;
  const int byName = platform::CompareNoCase1252(a->GetName(), b->GetName());
  const int nameOrder = byName < 0 ? -1 : byName > 0 ? 1 : 0;
  const std::int64_t x = a->GetCurrentBalance();
  const std::int64_t y = b->GetCurrentBalance();
  const int balanceOrder = x < y ? -1 : x > y ? 1 : 0;
  const int first = key == 0 ? nameOrder : balanceOrder;
  const int order = first != 0 ? first : (key == 0 ? balanceOrder : nameOrder);
  return ascending ? order : -order;
}

void CKVAccountList::InsertSorted(int key, bool ascending, CKVItemList& list, CKVAccount* account) {
  int low = 0;
  int high = list.GetCount(false);
  while (low < high) {
    const int middle = low + (high - low) / 2;
    const auto* present = static_cast<const CKVAccount*>(list.GetAt(middle));
    if (CompareAccounts(key, ascending, account, present) < 0) high = middle;
    else low = middle + 1;
  }
  list.InsertAt(low, account);
}

int CKVAccountList::SortAccounts(int key) {
  m_sortKey = static_cast<std::uint16_t>(key);
  m_ascending = m_ascending != 0 ? 0 : 1;
  CKVAccount* current = GetAccount(m_currentAccount);
  std::vector<CKVAccount*> accounts;
  for (int i = 0; CKVAccount* account = GetAccount(i); ++i) accounts.push_back(account);
  for (CKVAccount* account : accounts) Remove(account);
  for (CKVAccount* account : accounts) InsertSorted(key, m_ascending != 0, *this, account);
  if (current != nullptr) m_currentAccount = IndexOf(current);
  return 0;
}
