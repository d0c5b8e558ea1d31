// One account: its record, its register of transactions, the transactions
// deleted from it (kept for the file), the results of the last search and
// the register's display options. The account owns every transaction of
// its register and of its deleted list; the find results only refer to them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "AccountRecord.h"
#include "AmountSum.h"
#include "CKVItem.h"
#include "CKVTxnList.h"
#include "CKVRegisterRows.h"
#include "DownloadedTransactionTexts.h"
#include "platform/types.h"

class CKVAccountList;
class CKVCipher;
class CKVPayeeLookUpIndex;
class DownloadDates;
class CKVStagedFile;
class DownloadMatcher;

// Not empty, decimal digits only, and not of value 0.
bool IsPositiveNumberText(const char* text);

class CKVAccount : public CKVItem {
 public:
  // Change-mask bits of the record.
  enum ChangeBit : std::uint32_t {
    kNameChanged = 0x1,
    kTypeChanged = 0x2,
    kOpeningBalanceChanged = 0x4,
    kAccountNumberChanged = 0x8,
    kBankNameChanged = 0x10,
    kIconChanged = 0x40,
    kOnlineChanged = 0x80,
    kCustomerIdChanged = 0x200,
    kSavedPasswordChanged = 0x400,
    kFiUidChanged = 0x800,
    kBankIdChanged = 0x1000,
    kLastDownloadChanged = 0x2000,
    kStatementBeginChanged = 0x10000,
    kStatementEndChanged = 0x20000,
    kStatementDateChanged = 0x40000,
    kCurrencyChanged = 0x80000,
    kInTotalChanged = 0x100000,
  };
  static constexpr std::size_t kMaxNameLength = 25;
  static constexpr COLORREF kDefaultColor = RGB(237, 243, 254);

  explicit CKVAccount(CKVAccountList* owner);
  ~CKVAccount() override;
  CKVAccount(const CKVAccount&) = delete;
  CKVAccount& operator=(const CKVAccount&) = delete;

  const char* GetName() const override { return m_name.c_str(); }

  void InitRecord();
  // One of the five default accounts (0-4); 1 for another index.
  int InitFromDefault(int index);

  // True for 1 to 25 characters, none of \ / : * ? " < > | (they name a file).
  static bool IsValidName(const char* name);

  // 1 on success, 0 for a null text (as the screens expect).
  int SetName(const char* name);
  std::string GetLabel() const { return "[" + m_name + "]"; }
  std::uint8_t GetType() const { return m_record.type; }
  void SetType(std::uint8_t type);
  std::int64_t GetOpeningBalance() const { return m_record.openingBalance; }
  void SetOpeningBalance(std::int64_t amount);
  void AddToOpeningBalance(std::int64_t amount);
  std::int64_t GetCurrentBalance() const { return m_record.currentBalance; }
  std::int64_t GetClearedBalance() const { return m_record.clearedBalance; }
  void SetCurrentBalance(std::int64_t amount);
  void SetClearedBalance(std::int64_t amount);
  bool IsInTotal() const { return m_record.inTotal != 0; }
  void SetInTotal(bool inTotal);
  const char* GetAccountNumber() const { return m_record.accountNumber; }
  void SetAccountNumber(const char* number);
  const char* GetBankName() const { return m_record.bankName; }
  void SetBankName(const char* name);
  const ItemUid& GetId() const { return m_record.id; }
  std::uint16_t GetIcon() const { return m_record.icon; }
  void SetIcon(std::uint16_t icon);
  std::uint8_t GetCurrencyId() const { return m_record.currencyId; }
  void SetCurrencyId(std::uint8_t id);
  std::uint8_t GetOnline() const { return m_record.online; }
  bool IsOnline() const { return m_record.online != 0; }
  void SetOnline(bool online);
  const char* GetCustomerId() const { return m_record.customerId; }
  void SetCustomerId(const char* id);
  const char* GetSavedPassword() const { return m_record.savedPassword; }
  void SetSavedPassword(const char* password);
  std::uint32_t GetFiId() const { return m_record.fiUid; }
  void SetFiId(std::uint32_t uid);
  const char* GetBankId() const { return m_record.bankId; }
  void SetBankId(const char* id);
  const char* GetLastDownloadDate() const { return m_record.lastDownloadEnd; }
  void SetLastDownloadDate(const char* text);
  std::uint32_t GetLastCheckNumber() const { return m_record.lastCheckNumber; }
  void SetLastCheckNumber(std::uint32_t number) { m_record.lastCheckNumber = number; }
  void SetStatementBeginBalance(std::int64_t amount);
  void SetStatementEndBalance(std::int64_t amount);
  void SetStatementDate(std::uint32_t date);
  std::uint32_t GetChangeMask() const { return m_record.changeMask; }
  const AccountRecord& GetRecord() const { return m_record; }
  int CopyRecordTo(CKVAccount* other) const;
  int CopyRecordFrom(const CKVAccount* other);

  // The register's row colour kept in the account file.
  COLORREF GetRegisterColor() const { return m_color; }
  void SetRegisterColor(COLORREF color) { m_color = color; }
  std::uint16_t GetSortKey() const { return m_sortKey; }
  void SetSortKey(std::uint16_t key) { m_sortKey = key; }
  bool IsSortAscending() const { return m_ascending != 0; }
  void SetSortAscending(bool ascending) { m_ascending = ascending ? 1 : 0; }
  std::uint32_t GetRegisterFilter() const { return m_filter; }
  void SetRegisterFilter(std::uint32_t filter) { m_filter = filter; }
  int GetReviewPrompt(int kind) const;
  void SetReviewPrompt(int kind, bool flag);
  ItemUid GetDefaultTypeId() const;
  static std::uint16_t GetDefaultIcon(int type);

  CKVTxnList& GetRegister() { return m_register; }
  const CKVTxnList& GetRegister() const { return m_register; }
  CKVTxnList& GetDeletedTransactions() { return m_deleted; }
  CKVTxnList& GetFindResults() { return m_findResults; }
  void ClearFindResults() { m_findResults.RemoveAll(true, false); }
  const char* GetFindText() const { return m_findText; }
  void SetFindText(const char* text);

  // The rows of the register under the filter with their running
  // balances and the footer, and the reconcile items (see CKVRegisterRows.h).
  // Built again only after a change; the reference holds until then.
  const CKVRegisterRows& GetRegisterRows(std::uint32_t filter) const;
  const CKVRegisterRows& GetReconcileRows() const;

  // Live register transactions that match the filter (0: all).
  int GetTransactionCount(std::uint32_t filter) const;
  CTransaction* GetTransaction(std::uint32_t filter, int row) const;
  CTransaction* FindTransaction(const ItemUid& id) const;
  // Row among the transactions matching the filter; -1 when absent.
  int FindTransactionIndex(std::uint32_t filter, const ItemUid& id) const;
  static bool HasTransferLink(const CTransaction* transaction);

  // Adds to the stored balances, then inserts in register order. The
  // account then owns the transaction. 1 for a null transaction,
  // kRegisterFull when the file has no room and kAmountOutOfRange for an
  // amount the file cannot hold (the caller keeps it either way).
  int InsertTransaction(CTransaction* transaction);
  int CompareTransactions(std::uint16_t key, bool ascending, const CTransaction* a, const CTransaction* b) const;
  void InsertSorted(std::uint16_t key, bool ascending, CKVTxnList& list, CTransaction* transaction) const;
  // Puts the register in the current sort order again.
  void Resort();
  // Moves the transaction at a register row to the deleted list and
  // recomputes the balances; 1 for a bad row.
  int DeleteTransactionAt(int row);
  // With keep balance the amount first goes into the opening balance, so
  // the current balance stays. 1 when it is not in the register.
  int DeleteTransaction(CTransaction* transaction, bool keepBalance);
  int DeleteOrUnlink(const ItemUid& id, bool unlinkOnly);
  int ClearTransferLink(const ItemUid& id);

  // Sets a register transaction's status and keeps the stored balances;
  // 1 when it is not in the register.
  int SetTransactionStatus(CTransaction* transaction, std::uint8_t status);
  // Stored balances from the opening balance and the live register.
  int RecalcBalances();
  std::int64_t GetBalance(std::uint32_t filter) const;
  // Filters 1 and 3 sum from the opening balance, the others from 0.
  static bool StartsFromOpening(std::uint32_t filter) { return filter == 1 || filter == 3; }
  // The balance shown beside a row of the filtered register, summed in the
  // direction of the list.
  std::int64_t GetRunningBalance(std::uint32_t filter, int row) const;
  // 0: the current balance; 1: the cleared and reconciled one.
  std::int64_t GetBalanceByKind(int kind) const;
  // Sets one stored balance (0 current, 1 cleared); the difference goes
  // into the opening balance and the other stored balance. 0, or
  // kAmountOutOfRange, with nothing changed, when the opening balance would
  // be past what an amount field holds.
  int AdjustBalance(int kind, std::int64_t value);

  CKVAccountList* GetOwner() const { return m_owner; }

  // Transfers: a transaction whose category is another account, or a split
  // line whose category is one, has a counterpart in that account that
  // points back. A counterpart that is gone counts as unlinked.
  // The amount in the other account's currency, to the nearest hundredth;
  // unchanged when a currency or its rate is missing.
  std::int64_t ConvertAmount(const CKVAccount* other, std::int64_t amount) const;
  // "Deposit" for a debit type, else "Withdrawal".
  static ItemUid GetOppositeTypeId(const ItemUid& type);
  // Called on the other account: creates the counterpart of the whole
  // transaction (line 255) or of split line 0-9 and links it back. 0.
  int CreateTransferCounterpart(CKVAccount* source, CTransaction* transaction, int line);
  int CreateSplitTransfers(CTransaction* transaction);
  bool HasRoomForTransfers(const CTransaction& transaction) const;
  // The transaction's amounts and those its transfers give the other
  // accounts, converted into their currencies, are all within range.
  bool HasAmountsInRange(const CTransaction& transaction) const;
  // Copies the transaction's (or line's) values onto its counterpart in the
  // other account; 1 when the counterpart is not found.
  int UpdateTransferCounterpart(CKVAccount* other, CTransaction* transaction, int line);
  int UpdateSplitTransfers(CTransaction* edited, const CTransaction* old);
  int DeleteSplitTransfers(const CTransaction* transaction);
  // AddTransaction and CreateTransfer when an account's file could not
  // hold one more transaction.
  static constexpr int kRegisterFull = 3;
  // AddTransaction, UpdateTransaction and CreateTransfer when an amount, or
  // an amount converted for a transfer, is beyond what an account file
  // holds (and would make the file unreadable).
  static constexpr int kAmountOutOfRange = 4;
  // Room in the account file's register for `count` more transactions.
  bool HasRoomFor(std::uint32_t count) const;
  // A new transaction with its counterparts; the account then owns it.
  // 1 for null, kRegisterFull when this account or one its transfers go to
  // is full, kAmountOutOfRange (see HasAmountsInRange); a failure leaves it
  // unchanged and not added.
  int AddTransaction(CTransaction* transaction);
  // The stored transaction takes the edited copy's values; counterparts
  // are created, updated or deleted as its category and lines changed.
  // kAmountOutOfRange (nothing changed) as AddTransaction.
  int UpdateTransaction(CTransaction* existing, const CTransaction* edited);
  // The other account a category names (never this one), or null.
  CKVAccount* TransferAccount(const ItemUid& category) const;
  // Unlinks (or, unless unlink only, deletes) the other side of each
  // transfer of the transaction. Counterparts that are gone are skipped.
  void ReleaseCounterparts(const CTransaction* transaction, bool unlinkOnly);

  // Reconcile, purge and find.
  // The values the reconcile setup proposes: 1 for a reconcile in progress,
  // 2 after an earlier reconcile, else 0.
  int GetReconcileSetup(std::int64_t* beginning, std::int64_t* ending, std::uint32_t* date) const;
  // A month after the last statement, the day clamped to that month; now
  // when the account was never reconciled.
  std::uint32_t GetNextStatementDate() const;
  std::int64_t GetStatementBeginBalance() const { return m_record.statementBeginBalance; }
  std::int64_t GetStatementEndBalance() const { return m_record.statementEndBalance; }
  std::uint32_t GetStatementDate() const { return m_record.statementDate; }
  std::int64_t GetLastStatementBalance() const { return m_record.reconciledEndingBalance; }
  std::uint32_t GetLastStatementDate() const { return m_record.reconciledDate; }
  // The uncleared and cleared transactions dated before the closing date.
  bool IsReconcileItem(const CTransaction& transaction) const;
  int GetReconcileItemCount() const;
  CTransaction* GetReconcileItem(int index) const;
  std::int64_t GetReconcileDifference() const;
  // Sets the tick of `transaction`, reconcile item `index` as far as the
  // caller knows; when it is, the items and the difference follow it
  // without a new pass over the register.
  void SetReconcileItemMark(CTransaction& transaction, bool ticked, int index);
  // Ticked transactions become reconciled; the statement becomes the last
  // one. 0.
  int FinishReconcile();
  int AddReconcileAdjustment(std::int64_t difference);
  // The candidates of a match by date: neither reconciled nor void, not
  // waiting.
  void BuildReconcileList(CKVTxnList& list) const;
  // Kind 0: dated before the date; 1: cleared or reconciled; 2: reconciled.
  // The current balance stays; counterparts stay, unlinked. 0.
  int Purge(int kind, std::uint32_t date);
  // The transactions of the filter whose payee, memo, amount or split
  // lines contain the text (without regard to case). 0.
  int Find(std::uint32_t filter, const char* text);
  // "12.05" for 1205; negative amounts with a leading '-'.
  static std::string FindAmountText(std::int64_t amount);

  // Download import, matching and acceptance. A download is a transaction
  // of origin 1 in the register until it is accepted.
  // Before a statement: notes whether the account is fresh (no opening
  // balance, no transaction), the list that collects the stored downloads
  // (or none) and restarts the matched count.
  void BeginDownload(CKVTxnList* downloadList);
  // A fresh account takes the statement's ledger balance as its cleared
  // balance; otherwise nothing. Always 0.
  int SetDownloadedBalance(const char* ledgerBalance);
  // True when a live register transaction has exactly this FITID; an empty
  // FITID is never a duplicate.
  bool ContainsFitId(const char* fitId) const;
  // One statement transaction from its texts; 0 also when it is skipped as
  // downloaded before or as a repeat of a FITID of this download (counted),
  // 1 when it could not be stored.
  int ImportDownloadedTransaction(const char* date, const char* amount, const char* type,
                                  const char* checkNumber, const char* name, const char* memo,
                                  const char* fitId);
  // Every new transaction of a statement, or none: kRegisterFull, with
  // nothing changed, when the file has no room for them all. FITIDs
  // repeated in the statement, or stored by this download's single
  // transactions, are counted as repeats. 0, or the failing result.
  int ImportDownloadedStatement(const std::vector<DownloadedTransactionTexts>& transactions);
  // Links the download and the first entered transaction it stands for
  // (seven days either side, same direction, number and amount). 0.
  int MatchDownloaded(CTransaction* download);
  // An unmatched download becomes an ordinary transaction; a matched one
  // hands its bank values to its partner and is deleted. A download whose
  // partner is gone is accepted as unmatched. 1 for anything but a waiting
  // register transaction.
  int AcceptDownloaded(CTransaction* download);
  // Accepts every waiting transaction the register filter shows.
  void AcceptAllDownloaded();
  // The waiting entry now stands for `partner` (null: for no transaction).
  // No other waiting entry keeps proposing the partner, and the partner and
  // the entry's old one point back as the matcher leaves them; one pass
  // over the register. 1 (nothing changed) for an entry that is not
  // waiting in the register or a partner that cannot be matched.
  int ProposeMatch(CTransaction* entry, CTransaction* partner);
  // Waiting entries of the filter whose proposal names a live register
  // transaction.
  int CountLiveProposals(std::uint32_t filter) const;
  // Moves every transaction of an account read from the import folder into
  // this one as a waiting import; the source keeps none of them. 1 for
  // null, kRegisterFull when this account's file has no room for them all
  // (nothing moves).
  int ImportTransactionsFrom(CKVAccount* source);
  // Room in this account's file for every transaction of `source`.
  bool HasRoomForImportFrom(const CKVAccount& source) const;
  // After a statement: the download list is no longer used.
  void EndDownload() {
    m_downloadList = nullptr;
    m_fresh = 0;
    m_downloadFitIds.clear();
  }
  std::uint32_t GetMatchedCount() const { return m_matchedCount; }
  // Transactions of the last download skipped for a FITID it had already brought.
  std::uint32_t GetRepeatedCount() const { return m_repeatedCount; }
  // What the bank's answer to the last download said beside the statement
  // (its warnings), or empty.
  const std::string& GetBankNote() const { return m_bankNote; }
  void SetBankNote(std::string note) { m_bankNote = std::move(note); }
  bool IsFresh() const { return m_fresh != 0; }
  // A statement amount: the last '.' or ',' is the decimal mark, the other
  // character groups.
  static std::int64_t ParseDownloadedAmount(const char* text);

  // The account file: the data folder, the name and ".kvd". 0, 1 for a
  // name that cannot name a file or no data folder.
  int BuildFileName(const char* name, std::string& path) const;
  // Writes the account file whole; without a path, the file of its name.
  // The credentials are enciphered with the owner's cipher (see Load).
  // 0, or 1 when it could not be written (the old file then stays). With
  // `staged` (a save's staged file at `path`) it is left for that save to
  // commit.
  int Save(const char* path = nullptr, CKVStagedFile* staged = nullptr);
  // The bytes Save writes, into `image`; 0, or 1 when the account cannot
  // be saved.
  int SaveImage(std::vector<unsigned char>& image);
  // 0, or 1 for a file that cannot be opened or read whole; an account
  // whose file failed to load is never saved over it.
  int Load(const char* path);
  bool HasLoadFailed() const { return m_loadFailed; }
  // Moves the account file to the new name's file; 0 or a system error code.
  int Rename(const char* newName);

 private:
  void Change(std::uint32_t bit) { m_record.changeMask |= bit; }
  // The owner's cipher; null without an owner.
  const CKVCipher* Cipher() const;
  // What Save writes after its open; 0, or 1 when it failed.
  int WriteTo(CKVArchive& archive);
  int SaveDeletedSection(CKVArchive& archive);
  int LoadDeletedSection(CKVArchive& archive);
  // The record and the register options as loaded hold values the program writes.
  bool HasOptionsInRange() const;
  void DeleteTransactions();
  AmountSum SumMatching(std::uint32_t filter) const;
  // The record's stored balances from the exact ones, and back.
  void HoldStoredBalances();
  void TakeStoredBalances();
  // Adds (sign 1) or takes away (-1) a transaction's part of the stored balances.
  void AddToBalances(const CTransaction& transaction, int sign);
  // The payee is named through the look-ups, when given.
  // In the transactions' pool when `pooled` (room reserved), else on the heap.
  CTransaction* NewDownload(const DownloadedTransactionTexts& texts, CKVPayeeLookUpIndex* lookUps,
                            DownloadDates& dates, bool pooled);
  void NameDownloadedPayee(CTransaction& download, const char* name, CKVPayeeLookUpIndex* lookUps);
  // The statement's texts to store.
  std::vector<const DownloadedTransactionTexts*> NewInStatement(
      const std::vector<DownloadedTransactionTexts>& transactions, std::uint32_t& repeated) const;
  // Puts made downloads (download, partner links) into the register; the
  // account then owns them.
  void PlaceDownloads(const std::vector<CTransaction*>& added,
                      const std::vector<std::pair<CTransaction*, CTransaction*>>& links);
  // The register's transactions a download may be matched with now.
  DownloadMatcher FreePartners() const;
  bool IsMatchCandidate(const CTransaction& entered, const CTransaction& download) const;
  static void TakeBankValues(CTransaction& entered, const CTransaction& download);
  // Matches every import against the register in one pass over it.
  void MatchImports(const std::vector<CTransaction*>& imports);
  // The register again from these live transactions, in sort order, with
  // its tombstones after them.
  void RebuildRegister(std::vector<CTransaction*> transactions);
  void CopyTransferFields(CTransaction& counterpart, const CTransaction& source, int line,
                          const CKVAccount* other) const;
  int UpdateSplitLine(CTransaction& edited, const CTransaction& old, int line);
  int UpdateSplitLineCounterpart(CTransaction* existing, CTransaction& edited);
  bool MatchesFindText(const CTransaction& transaction, const char* text) const;
  // Moves a transaction that left the register to the deleted list.
  void Entomb(CTransaction* transaction);
  void EntombAll(const std::vector<CTransaction*>& transactions);
  // Moves a transaction whose sort fields changed to its place again.
  void Reposition(CTransaction* transaction);

  AccountRecord m_record;
  // The stored balances exactly; the record holds them at the ends of the
  // 64-bit range.
  AmountSum m_currentSum;
  AmountSum m_clearedSum;
  CKVTxnList m_register;
  CKVTxnList m_deleted;
  CKVTxnList m_findResults;
  char m_findText[32] = {};
  std::string m_name;
  std::uint32_t m_filter = 0;
  CKVAccountList* m_owner;
  std::uint8_t m_fresh = 0;
  std::uint32_t m_matchedCount = 0;
  std::uint32_t m_repeatedCount = 0;
  std::string m_bankNote;
  std::unordered_set<std::string> m_downloadFitIds;
  CKVTxnList* m_downloadList = nullptr;
  std::uint16_t m_fileWordA = 0;
  std::uint16_t m_fileWordB = 0;
  std::uint16_t m_fileWordC = 0;
  std::uint32_t m_fileWordD = 0;
  COLORREF m_color = kDefaultColor;
  std::uint16_t m_sortKey = 2;
  std::uint8_t m_ascending = 1;
  std::uint32_t m_reviewImported = 1;
  std::uint32_t m_reviewDownloaded = 1;
  bool m_loadFailed = false;
  mutable std::optional<CKVRegisterRows> m_rows;
  mutable std::optional<CKVRegisterRows> m_reconcileRows;
};
