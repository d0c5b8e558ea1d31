// The data set of one data folder: the accounts in name order, the eight
// reference lists stored in list files beside the account files, and the
// folder path. The folder's file work (open, load, save, stage, defaults,
// retire, rename, case changes) is in CKVAccountListFolder.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AccountTypeInfo.h"
#include "CClassList.h"
#include "CCurrencyList.h"
#include "CFiList.h"
#include "CKVAccount.h"
#include "CKVCategoryList.h"
#include "CKVFileStatus.h"
#include "CKVItemList.h"
#include "CKVPayeeList.h"
#include "CKVPayeeLookUpList.h"
#include "CKVSaveRemovals.h"
#include "CScheduledList.h"
#include "CTransactionTypeList.h"
#include "CUpcomingTransItem.h"

class CKVCipher;
class CKVDataSetSave;

class CKVAccountList : public CKVItemList {
 public:
  static constexpr int kDefaultAccountCount = 5;
  static constexpr const char* kSplitText = "-SPLIT-";
  static constexpr std::uint16_t kSplitIcon = 64;

  CKVAccountList();
  ~CKVAccountList() override;
  CKVAccountList(const CKVAccountList&) = delete;
  CKVAccountList& operator=(const CKVAccountList&) = delete;

  int CreateDefaults() override { return 0; }
  int Serialize(CKVArchive&) override { return 0; }

  // Opens a data folder (made when missing): the list files, then every
  // account file. Defaults are created only for a folder without account
  // files. 0, or the first error; a data set whose open failed is not saved.
  // A save cut short is completed or undone first, and what it left in the
  // folder is removed. A file that cannot be read is left alone (see below).
  int Open(const char* folder);
  // Open in its two steps, for a caller that reads the import folder
  // between them: SettleFolder names the folder and completes or undoes a
  // save cut short in it (false when that failed); ReadFolder, after a
  // SettleFolder that succeeded, does the rest.
  bool SettleFolder(const char* folder);
  int ReadFolder();
  // Whether the default accounts an open creates are committed in the
  // background (CKVBackgroundCommit) instead of before it returns.
  void CommitDefaultsInBackground(bool background) { m_defaultsInBackground = background; }
  // File names of the files the last open could not read whole: an account
  // file's account is not in the list, and no account is created over it; a
  // list file's list keeps what was read before the fault and its file is
  // never written.
  const std::vector<std::string>& GetUnreadableFiles() const { return m_unreadableFiles; }
  // Loads (1) or saves (0) the eight list files. A load reads every list it
  // can; a save skips the lists whose load failed. The first failure. With
  // `save` the lists are written as part of it, and a failure stops there.
  int LoadSaveLists(int mode, CKVDataSetSave* save = nullptr, bool folderIsNew = false);
  // Every live account's file and the list files, all or nothing: 0, or the
  // first failure, which stops the save and leaves every file as it was.
  int SaveAll();
  // The first part of SaveAll: finishes what an earlier save left and
  // writes every file of the save beside its own; the caller commits.
  int StageAll(CKVDataSetSave& save);
  // The pending import files that go with the next save that commits:
  // each is removed with that save, so that the data in memory and the
  // file are never both kept. Its import folder is the one a recovery may
  // remove pending imports from (set before Open or SettleFolder).
  CKVSaveRemovals& GetSaveRemovals() { return m_saveRemovals; }
  // A save marker that could not be read was set aside when this data set
  // was opened (its files are as the last whole save left them).
  bool WasSaveMarkerSetAside() const { return m_markerSetAside; }
  // The user was told: asked again, WasSaveMarkerSetAside says no.
  void ForgetSaveMarkerSetAside() { m_markerSetAside = false; }
  // Why the last Open, SaveAll or StageAll failed at a file (the
  // platform's code and the path); success when it did not fail, or
  // failed for no file's cause (a data set whose open failed, a name).
  const CKVFileStatus& GetFileFailure() const { return m_fileFailure; }
  // Inserts the account by name and writes its file at once; blanks at
  // either end of its name are dropped first. 1 when its name cannot name
  // a file or a file of that name exists (nothing added).
  int AddAccount(CKVAccount* account);
  // As AddAccount, but the account's file is written by the next save.
  int AddAccountToSave(CKVAccount* account);
  // The default accounts of an empty folder; `folderIsNew` when the open
  // has just made it.
  int CreateDefaultAccounts(bool folderIsNew);
  // Renames the account's file to a free retired name and removes the
  // account; 1 when there is no account at the index or the file could
  // not be moved (the account then stays).
  int RetireAccount(int index);

  int GetAccountCount(int* count) const;
  CKVAccount* GetAccount(int index) const { return static_cast<CKVAccount*>(GetAt(index)); }
  int SetCurrentAccountIndex(int index);
  int GetCurrentAccountIndex() const { return m_currentAccount; }
  CKVAccount* FindAccountByUid(const ItemUid& id) const;
  // The first live account whose register holds the transaction.
  CKVAccount* FindAccountByTransactionUid(const ItemUid& id) const;
  int GetAccountIndexByTransactionUid(const ItemUid& id) const;
  // Names are compared without regard to case or blanks at either end;
  // `except` (the account being renamed) does not count, so a change of
  // case alone is allowed.
  bool AccountNameExists(const char* name, const CKVAccount* except = nullptr) const;
  // A live account other than `except` holds exactly this bank id and
  // account number.
  bool IsOnlineAccountInUse(const char* bankId, const char* accountNumber,
                            const CKVAccount* except = nullptr) const;
  // Empty when no live account has the id.
  std::string GetAccountName(const ItemUid& id) const;
  // The name in square brackets; "[]" when none.
  std::string GetAccountLabel(const ItemUid& id) const;
  // "[name]" or "[name" or "name"; the account whose name equals it
  // exactly. 0 (zero id when none), 1 for a null text.
  int FindAccountUidByLabel(const char* text, ItemUid* out) const;

  // Display of a transaction's category field: nothing, the split marker,
  // an account (a transfer) or a category. 1 when the id names none.
  int GetCategoryText(const ItemUid& id, std::string& text, std::uint16_t* icon) const;
  // As above, an account as "[name]" and a category by its own name.
  int GetCategoryLabel(const ItemUid& id, std::string& text, std::uint16_t* icon) const;
  std::uint16_t GetCategoryIcon(const ItemUid& id) const;
  // The identifier a typed category field stands for; a category that
  // does not exist yet is created. 1 for a null text.
  int ParseCategoryText(const char* text, ItemUid* out);

  // Sum of the balances (0 current, 1 cleared) of the accounts counted in
  // the total, in the home currency.
  std::int64_t GetTotalBalance(int kind) const;
  // Unchanged for the home currency, an unknown one or a rate of 0.
  std::int64_t ConvertToHomeCurrency(std::int64_t amount, std::uint8_t currencyId) const;
  // Amount times rate (the shortest decimal that reads back as it), worked
  // out exactly, rounded to the nearest hundredth (half away from zero) and
  // kept within the 64-bit range.
  static std::int64_t ConvertAmount(std::int64_t amount, double rate);
  // Accounts kept in a deleted currency move to the home currency.
  int ResetAccountCurrency(std::uint8_t currencyId);
  // How many live accounts are held in the currency.
  int CountAccountsInCurrency(std::uint8_t currencyId) const;

  // Transfers
  // Deletes a transaction of the account with its transfer counterparts;
  // with keep balance its amount goes into the opening balance and the
  // counterparts stay, unlinked. 1 for a null or unknown transaction.
  int DeleteTransaction(CKVAccount* account, CTransaction* transaction, bool keepBalance);
  // The "Transfer" pair between two accounts, dated on the given day at the
  // current time of day. 1 when an account is missing.
  int CreateTransfer(std::uint32_t date, CKVAccount* from, CKVAccount* to, std::int64_t amount, bool cleared);
  // End of Transfers

  // Renames the account and its file; the account keeps its place in the
  // list (the screens sort it as they show it). Blanks at either end of the
  // new name are dropped; a change of case alone is a rename too. 0,
  // ERROR_INVALID_NAME, ERROR_ALREADY_EXISTS (another account has the
  // name) or the error of moving the file (the name then stays).
  int RenameAccount(CKVAccount* account, const char* typedName);

  // Records the occurrence in its item's account (a numbered type takes
  // the account's next check number) and advances the item. 1 without a
  // scheduled item or account, or when the transaction cannot be added
  // (nothing advanced).
  int PostScheduledTransaction(CUpcomingTransItem* occurrence);
  // Advances the occurrence's item without recording anything. 0.
  int SkipScheduledTransaction(CUpcomingTransItem* occurrence);
  // The payee of the transaction's payee name remembers the transaction;
  // 0 also when there is no such payee, 1 for null.
  int MemorizePayee(const CTransaction* transaction);

  // Key 0: name (without regard to case), then current balance; key 1:
  // balance, then name; other keys: equal. Reversed when descending.
  static int CompareAccounts(int key, bool ascending, const CKVAccount* a, const CKVAccount* b);
  // Binary insertion; the account goes after the equal ones.
  static void InsertSorted(int key, bool ascending, CKVItemList& list, CKVAccount* account);
  // Stores the key and reverses the direction, then re-orders the accounts;
  // the current account stays the same account.
  int SortAccounts(int key);
  int GetSortKey() const { return m_sortKey; }
  bool IsSortAscending() const { return m_ascending != 0; }

  int GetPayeeList(CKVPayeeList** out);
  int GetCategoryList(CKVCategoryList** out);
  int GetClassList(CClassList** out);
  int GetCurrencyList(CCurrencyList** out);
  int GetTransactionTypeList(CTransactionTypeList** out);
  int GetScheduledList(CScheduledList** out);
  int GetPayeeLookUpList(CKVPayeeLookUpList** out);
  CFiList& GetFiList() { return m_fiList; }

  static int GetAccountTypeCount(int* count);
  static int GetAccountTypeInfo(int index, AccountTypeInfo* out);

  const std::string& GetDataFolder() const { return m_folder; }
  int MakeDataPath(std::string& out, const char* fileName) const;
  static bool FileExists(const std::string& path);
  // The text after the last '.'; empty when there is none or the only '.'
  // is the first character.
  static int GetExtension(const char* fileName, std::string& out);
  int CreateDataFolder();
  bool HasOpenFailed() const { return m_openFailed; }
  // The cipher of the online credentials in the account files of this list
  // (null: they are read and written as they are); the list does not own it.
  void SetCipher(const CKVCipher* cipher) { m_cipher = cipher; }
  const CKVCipher* GetCipher() const { return m_cipher; }

 protected:
  std::vector<std::string>& UnreadableFiles() { return m_unreadableFiles; }

 private:
  // Completes or undoes a save cut short in the folder; false when that
  // failed. A marker that could not be read is set aside.
  bool SettleInterruptedSave(const std::string& folder);
  // StageAll's files: every account's, then the lists'.
  int StageFiles(CKVDataSetSave& save);
  // A default account's file, by its name in the data folder.
  struct AccountImage {
    std::string name;
    std::vector<unsigned char> bytes;
  };
  // The images as one staged save of the folder, committed.
  static CKVFileStatus WriteDefaultAccounts(const std::string& folder, const std::vector<AccountImage>& images);
  int OpenNewFolder();
  int LoadAccounts();
  int AddLoadedAccount(const std::string& fileName);
  bool HasAccountFiles() const;
  int ChangeFileNameCase(CKVAccount& account, const char* newName);
  // Puts back under its old name an account file that a change of case
  // left aside (cut short between its two moves).
  void RestoreCaseChanges();

  CKVCategoryList m_categories;
  CClassList m_classes;
  CCurrencyList m_currencies;
  CKVPayeeList m_payees;
  CKVPayeeLookUpList m_payeeLookUps;
  CScheduledList m_scheduled;
  CTransactionTypeList m_transactionTypes;
  CFiList m_fiList;
  std::string m_folder;
  bool m_defaultsInBackground = false;
  std::vector<std::string> m_unreadableFiles;
  int m_currentAccount = -1;
  std::uint16_t m_sortKey = 0;
  std::uint8_t m_ascending = 0;
  bool m_openFailed = false;
  bool m_markerSetAside = false;
  CKVFileStatus m_fileFailure;
  CKVSaveRemovals m_saveRemovals;
  const CKVCipher* m_cipher = nullptr;
};
