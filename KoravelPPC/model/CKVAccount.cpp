/*
 * Keeps one account's record, register, deleted list and balances in step, and writes and reads
 * them as one file. Setters store a value and mostly set its bit in the record's change mask. The
 * balances exist twice: as exact sums, which the arithmetic works on, and as clamped 64-bit
 * figures in the record, refreshed from the sums after each change. Single edits adjust the sums
 * by one transaction, while deletions add them up again from the opening balance. WriteTo and Load
 * handle the same fields in the same order, so a change to one needs the same change in the other.
 * A load that fails on an existing file blocks later saves from this object.
 */
#include "CKVAccount.h"

#include <string.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "Amounts.h"
#include "CKVAccountList.h"
#include "CKVArchive.h"
#include "CKVCipher.h"
#include "CKVFileAccess.h"
#include "DataFolderNames.h"
#include "KVStrings.h"
#include "KVText.h"
#include "TransactionOrder.h"
#include "platform/kernel.h"

namespace {

// The values InitFromDefault puts into a new record. The name comes from a string resource, and
// the id is derived from idNumber instead of being generated.
struct DefaultAccount {
  unsigned stringId;
  std::uint8_t type;
  std::uint16_t icon;
  COLORREF color;
  std::uint16_t idNumber;
};

// The position of a row is the index InitFromDefault takes, and its bound of 5 must follow the
// number of rows here.
constexpr DefaultAccount kDefaultAccounts[] = {
    {10164, kChecking, 2, RGB(255, 255, 210), 5},
    {10166, kSavings, 12, RGB(217, 255, 255), 6},
    {10165, kCredit, 5, RGB(255, 230, 255), 7},
    {10163, kCredit, 6, RGB(255, 230, 255), 8},
    {10167, kCredit, 3, RGB(255, 230, 255), 9},
};

// Indexed by account type; GetDefaultIcon checks against the size of 8 before it reads.
constexpr std::uint16_t kDefaultIcons[8] = {2, 12, 1, 3, 13, 14, 12, 14};
// Stands before each deleted transaction that SaveDeletedSection writes itself. Loading skips this
// many bytes without comparing them.
constexpr std::uint8_t kSeparator[2] = {0x01, 0x80};
constexpr int kReviewDownloaded = 5;
constexpr int kReviewImported = 6;

// A balance held at either end may stand for a larger exact sum, and the stored figure alone
// cannot tell, so both ends count as inexact.
bool IsRangeEnd(std::int64_t balance) {
  return balance == std::numeric_limits<std::int64_t>::max() || balance == std::numeric_limits<std::int64_t>::min();
}

}  // namespace

CKVAccount::CKVAccount(CKVAccountList* owner) : m_owner(owner) {
  InitRecord();
}

CKVAccount::~CKVAccount() {
  // The find results refer to transactions of the other lists, so this list is emptied without
  // deleting them, and before they are deleted.
  m_findResults.RemoveAll(true, false);
  DeleteTransactions();
}

// Collects the pointers of both lists, sorts them by address and drops repeats before deleting.
// With A and B in the register and B and C in the deleted list, the sorted A, B, B, C becomes A,
// B, C, and B is deleted once.
void CKVAccount::DeleteTransactions() {
  // A transaction may stand in both lists; each goes once.
  std::vector<CKVItem*> owned;
  owned.reserve(m_register.GetNodeCount() + m_deleted.GetNodeCount());
  for (CKVTxnList* list : {&m_register, &m_deleted})
    for (CTransaction* t : list->All()) owned.push_back(t);
  // Often in address order already: the transactions of a load or of a
  // purge lie in the order listed.
  if (!std::is_sorted(owned.begin(), owned.end(), std::less<>())) std::sort(owned.begin(), owned.end(), std::less<>());
  // std::unique drops equal neighbours and nothing else, so the pointers must be sorted by now.
  // std::less is used for that because a plain < between pointers to unrelated objects has no
  // guaranteed order.
  owned.erase(std::unique(owned.begin(), owned.end()), owned.end());
  // Both lists let go of their pointers first, so neither refers to a transaction that is already
  // deleted.
  m_register.RemoveAll(true, false);
  m_deleted.RemoveAll(true, false);
  for (CKVItem* item : owned) delete item;
}

// Resets the record and the display options. The lists and m_name stay as they are, so a caller
// that wants another name sets it afterwards.
void CKVAccount::InitRecord() {
  m_sortKey = 2;
  m_ascending = 1;
  m_color = kDefaultColor;
  m_fileWordA = m_fileWordB = m_fileWordC = 0;
  m_fileWordD = 0;
  m_fresh = 0;
  m_matchedCount = 0;
  m_downloadList = nullptr;
  m_record = AccountRecord{};
  // Must follow the reset of the record: the exact sums would otherwise keep the old balances, and
  // the next change would write them back.
  TakeStoredBalances();
  m_record.formatNumber = AccountRecord::kFormatNumber;
  ItemUid::Generate(m_record.id);
  m_record.type = kChecking;
  m_record.inTotal = 1;
  m_record.currencyId = 1;
  m_record.icon = 2;
}

// A bad index leaves the account untouched. For a good one InitRecord has to come first, since it
// would wipe the values of the row and replace the fixed id with a generated one.
int CKVAccount::InitFromDefault(int index) {
  if (index < 0 || index >= 5) return 1;
  const DefaultAccount& row = kDefaultAccounts[index];
  InitRecord();
  SetName(LoadNarrowString(row.stringId, 24).c_str());
  m_record.type = row.type;
  m_record.icon = row.icon;
  m_color = row.color;
  m_record.id = DefaultItemUid(row.idNumber);
  return 0;
}

// The length is counted in bytes, and the refused characters are those that cannot stand in a file
// name on Windows. BuildFileName relies on this check before it joins the name to the folder.
bool CKVAccount::IsValidName(const char* name) {
  if (name == nullptr) return false;
  const std::size_t length = std::strlen(name);
  if (length == 0 || length > kMaxNameLength) return false;
  return std::strpbrk(name, "\\/:*?\"<>|") == nullptr;
}

// Sets both copies of the name: m_name, from which the file name is built, and the field in the
// record, which goes into the file.
int CKVAccount::SetName(const char* name) {
  if (name == nullptr) return 0;
  m_name.assign(name, FieldLength(name, kMaxNameLength));
  CopyToField(m_record.name, sizeof m_record.name, m_name.c_str());
  Change(kNameChanged);
  return 1;
}

void CKVAccount::SetType(std::uint8_t type) {
  m_record.type = type;
  Change(kTypeChanged);
}

void CKVAccount::SetOpeningBalance(std::int64_t amount) {
  m_record.openingBalance = amount;
  Change(kOpeningBalanceChanged);
}

// Sets the exact sum and lets the record follow. Writing the record alone would not last, because
// the next HoldStoredBalances overwrites it from the sum.
void CKVAccount::SetCurrentBalance(std::int64_t amount) {
  m_currentSum = AmountSum(amount);
  HoldStoredBalances();
}

void CKVAccount::SetClearedBalance(std::int64_t amount) {
  m_clearedSum = AmountSum(amount);
  HoldStoredBalances();
}

// The record gets the sums clamped to 64 bits while the sums themselves go on exactly. A sum 100
// above the maximum is held as the maximum; taking 300 away then gives the maximum less 200, not
// less 300.
void CKVAccount::HoldStoredBalances() {
  m_record.currentBalance = m_currentSum.Saturated();
  m_record.clearedBalance = m_clearedSum.Saturated();
}

// The way back from the record. What a clamped balance had beyond the range cannot be regained
// here, which is why Load recalculates in that case.
void CKVAccount::TakeStoredBalances() {
  m_currentSum = AmountSum(m_record.currentBalance);
  m_clearedSum = AmountSum(m_record.clearedBalance);
}

// Changes the opening balance alone. The current and cleared balances follow when the caller
// recalculates, as DeleteTransaction does through DeleteTransactionAt.
void CKVAccount::AddToOpeningBalance(std::int64_t amount) {
  m_record.openingBalance = AddAmounts(m_record.openingBalance, amount);
  Change(kOpeningBalanceChanged);
}

void CKVAccount::SetInTotal(bool inTotal) {
  const std::uint8_t value = inTotal ? 1 : 0;
  // An unchanged value returns early, so it does not set the change bit.
  if (value == m_record.inTotal) return;
  m_record.inTotal = value;
  Change(kInTotalChanged);
}

void CKVAccount::SetAccountNumber(const char* number) {
  CopyToField(m_record.accountNumber, sizeof m_record.accountNumber, number);
  Change(kAccountNumberChanged);
}

void CKVAccount::SetBankName(const char* name) {
  CopyToField(m_record.bankName, sizeof m_record.bankName, name);
  Change(kBankNameChanged);
}

void CKVAccount::SetIcon(std::uint16_t icon) {
  m_record.icon = icon;
  Change(kIconChanged);
}

void CKVAccount::SetCurrencyId(std::uint8_t id) {
  m_record.currencyId = id;
  Change(kCurrencyChanged);
}

void CKVAccount::SetOnline(bool online) {
  m_record.online = online ? 1 : 0;
  Change(kOnlineChanged);
}

void CKVAccount::SetCustomerId(const char* id) {
  m_record.SetCustomerId(id);
  Change(kCustomerIdChanged);
}

void CKVAccount::SetSavedPassword(const char* password) {
  m_record.SetSavedPassword(password);
  Change(kSavedPasswordChanged);
}

void CKVAccount::SetFiId(std::uint32_t uid) {
  m_record.fiUid = uid;
  Change(kFiUidChanged);
}

void CKVAccount::SetBankId(const char* id) {
  CopyToField(m_record.bankId, sizeof m_record.bankId, id);
  Change(kBankIdChanged);
}

void CKVAccount::SetLastDownloadDate(const char* text) {
  CopyToField(m_record.lastDownloadEnd, sizeof m_record.lastDownloadEnd, text);
  Change(kLastDownloadChanged);
}

void CKVAccount::SetStatementBeginBalance(std::int64_t amount) {
  m_record.statementBeginBalance = amount;
  Change(kStatementBeginChanged);
}

void CKVAccount::SetStatementEndBalance(std::int64_t amount) {
  m_record.statementEndBalance = amount;
  Change(kStatementEndChanged);
}

void CKVAccount::SetStatementDate(std::uint32_t date) {
  m_record.statementDate = date;
  Change(kStatementDateChanged);
}

// The exact sums go along because the record may hold them clamped. The name in m_name, the lists
// and the display options of the other account stay its own.
int CKVAccount::CopyRecordTo(CKVAccount* other) const {
  if (other == nullptr) return 1;
  other->m_record = m_record;
  other->m_currentSum = m_currentSum;
  other->m_clearedSum = m_clearedSum;
  return 0;
}

int CKVAccount::CopyRecordFrom(const CKVAccount* other) {
  if (other == nullptr) return 1;
  return other->CopyRecordTo(this);
}

int CKVAccount::GetReviewPrompt(int kind) const {
  if (kind == kReviewDownloaded) return static_cast<int>(m_reviewDownloaded);
  if (kind == kReviewImported) return static_cast<int>(m_reviewImported);
  return 0;
}

void CKVAccount::SetReviewPrompt(int kind, bool flag) {
  if (kind == kReviewDownloaded) m_reviewDownloaded = flag ? 1 : 0;
  if (kind == kReviewImported) m_reviewImported = flag ? 1 : 0;
}

ItemUid CKVAccount::GetDefaultTypeId() const {
  switch (m_record.type) {
    case kChecking: return kCheckTypeUid;
    case kSavings:
    case kAsset: return kDepositTypeUid;
    case kCredit: return kChargeTypeUid;
    default: return kWithdrawalTypeUid;
  }
}

std::uint16_t CKVAccount::GetDefaultIcon(int type) {
  return type >= 0 && type < 8 ? kDefaultIcons[type] : 14;
}

void CKVAccount::SetFindText(const char* text) {
  CopyToField(m_findText, sizeof m_findText, text);
}

// One slot holds the rows of one filter. Asking for another filter replaces them, which ends
// references handed out before, and switching back builds them again.
const CKVRegisterRows& CKVAccount::GetRegisterRows(std::uint32_t filter) const {
  if (!m_rows || !(m_rows->GetStamp() == CKVRegisterRows::StampOf(*this, filter, false))) m_rows.emplace(*this, filter);
  return *m_rows;
}

// Has a slot of its own, so reading the reconcile items does not discard the register rows.
const CKVRegisterRows& CKVAccount::GetReconcileRows() const {
  if (!m_reconcileRows || !(m_reconcileRows->GetStamp() == CKVRegisterRows::StampOf(*this, 0, true)))
    m_reconcileRows = CKVRegisterRows::ReconcileItems(*this);
  return *m_reconcileRows;
}

int CKVAccount::GetTransactionCount(std::uint32_t filter) const {
  return GetRegisterRows(filter).GetCount();
}

CTransaction* CKVAccount::GetTransaction(std::uint32_t filter, int row) const {
  return GetRegisterRows(filter).GetTransaction(row);
}

CTransaction* CKVAccount::FindTransaction(const ItemUid& id) const {
  for (CTransaction* t : m_register.Live())
    if (t->GetId() == id) return t;
  return nullptr;
}

// Counts just the matching transactions. If the first and third live ones match the filter, the id
// of the third gives row 1, not 2; so the result is a register position only under filter 0.
int CKVAccount::FindTransactionIndex(std::uint32_t filter, const ItemUid& id) const {
  int row = 0;
  for (const CTransaction* t : m_register.Live()) {
    if (!t->MatchesFilter(filter)) continue;
    if (t->GetId() == id) return row;
    ++row;
  }
  return -1;
}

bool CKVAccount::HasTransferLink(const CTransaction* transaction) {
  return transaction != nullptr && !ItemUid::IsZero(transaction->GetTransferLink());
}

// Both refusals come before the balances are touched, so a refused transaction changes nothing
// here.
int CKVAccount::InsertTransaction(CTransaction* transaction) {
  if (transaction == nullptr) return 1;
  if (!HasRoomFor(1)) return kRegisterFull;
  // What the file's load would refuse is never stored.
  if (!transaction->HasFieldsInRange()) return kAmountOutOfRange;
  AddToBalances(*transaction, 1);
  InsertSorted(m_sortKey, IsSortAscending(), m_register, transaction);
  return 0;
}

int CKVAccount::CompareTransactions(std::uint16_t key, bool ascending, const CTransaction* a,
                                    const CTransaction* b) const {
  return TransactionOrder(m_owner).Compare(key, ascending, *a, *b);
}

void CKVAccount::InsertSorted(std::uint16_t key, bool ascending, CKVTxnList& list,
                              CTransaction* transaction) const {
  TransactionOrder(m_owner).InsertSorted(key, ascending, list, transaction);
}

// Inserting each transaction again after the equal ones is a stable sort.
void CKVAccount::Resort() {
  // The pointers are copied out because the span looks into the register, whose contents
  // RebuildRegister replaces.
  const std::span<CKVItem* const> items = m_register.LiveItems();
  std::vector<CTransaction*> live;
  live.reserve(items.size());
  for (CKVItem* item : items) live.push_back(static_cast<CTransaction*>(item));
  RebuildRegister(std::move(live));
}

// Sorts the live transactions and puts the register's tombstones behind them; the count given to
// ReplaceAll marks where the live ones end. A live transaction missing from the argument leaves
// the register without being deleted, so the caller must still hold it.
void CKVAccount::RebuildRegister(std::vector<CTransaction*> transactions) {
  TransactionOrder(m_owner).Sort(m_sortKey, IsSortAscending(), transactions);
  std::vector<CKVItem*> items(transactions.begin(), transactions.end());
  if (m_register.GetTombstoneCount() != 0)
    for (CTransaction* t : m_register.All())
      if (t->IsDeleted()) items.push_back(t);
  m_register.ReplaceAll(std::move(items), transactions.size());
}

// The sort fields must already have their new values, as the new place is found from them. A
// transaction outside the register is ignored.
void CKVAccount::Reposition(CTransaction* transaction) {
  if (m_register.IndexOf(transaction) < 0) return;
  m_register.Remove(transaction);
  InsertSorted(m_sortKey, IsSortAscending(), m_register, transaction);
}

int CKVAccount::DeleteTransactionAt(int row) {
  CTransaction* transaction = row >= 0 ? m_register.GetTransactionAt(row) : nullptr;
  if (transaction == nullptr) return 1;
  m_register.Remove(transaction);
  // Runs after the removal, so the deleted amount no longer counts. The full pass also picks up an
  // opening balance that DeleteTransaction has just changed.
  RecalcBalances();
  Entomb(transaction);
  return 0;
}

// With an opening balance of 1000 and a single transaction of -200, the current balance is 800.
// Keeping it makes the opening balance 800, and the recalculation without the transaction gives
// 800 again.
int CKVAccount::DeleteTransaction(CTransaction* transaction, bool keepBalance) {
  const int row = transaction != nullptr ? m_register.IndexOf(transaction) : -1;
  if (row < 0) return 1;
  // A void transaction counts in no balance, so moving its amount into the opening balance would
  // change the total.
  if (keepBalance && !transaction->IsVoid()) AddToOpeningBalance(transaction->GetSignedAmount());
  return DeleteTransactionAt(row);
}

int CKVAccount::DeleteOrUnlink(const ItemUid& id, bool unlinkOnly) {
  if (unlinkOnly) return ClearTransferLink(id);
  // Filter 0 takes in the whole live register, so the row found is also the position
  // DeleteTransactionAt expects.
  const int row = FindTransactionIndex(0, id);
  return row < 0 ? 1 : DeleteTransactionAt(row);
}

int CKVAccount::ClearTransferLink(const ItemUid& id) {
  CTransaction* transaction = FindTransaction(id);
  if (transaction == nullptr) return 1;
  transaction->SetTransferLink(kNoItemUid);
  return 0;
}

int CKVAccount::SetTransactionStatus(CTransaction* transaction, std::uint8_t status) {
  if (transaction == nullptr || m_register.IndexOf(transaction) < 0) return 1;
  // The part is taken away under the old status and added under the new one, because the status
  // decides which balances it counts in. When an uncleared -500 becomes cleared, the current
  // balance ends unchanged and the cleared one falls by 500.
  AddToBalances(*transaction, -1);
  transaction->SetStatus(status);
  AddToBalances(*transaction, 1);
  // Under the other sort keys the row keeps its place after a change of status.
  if (m_sortKey == 0) Reposition(transaction);
  return 0;
}

void CKVAccount::AddToBalances(const CTransaction& transaction, int sign) {
  if (transaction.IsVoid()) return;
  AmountSum amount(transaction.GetSignedAmount());
  // Negated as an AmountSum, since negating the lowest 64-bit amount would overflow.
  if (sign < 0) amount = -amount;
  m_currentSum.Add(amount);
  if (transaction.IsClearedOrReconciled()) m_clearedSum.Add(amount);
  HoldStoredBalances();
}

// Both sums start from the opening balance. With 1000 there, a cleared -200, an uncleared -50 and
// a void 500, the current balance becomes 750 and the cleared one 800.
int CKVAccount::RecalcBalances() {
  m_currentSum = AmountSum(m_record.openingBalance);
  m_clearedSum = AmountSum(m_record.openingBalance);
  for (const CTransaction* t : m_register.Live()) {
    if (t->IsVoid()) continue;
    m_currentSum.Add(t->GetSignedAmount());
    if (t->IsClearedOrReconciled()) m_clearedSum.Add(t->GetSignedAmount());
  }
  HoldStoredBalances();
  return 0;
}

// Leaves out the opening balance; callers add it where their figure starts from it.
AmountSum CKVAccount::SumMatching(std::uint32_t filter) const {
  AmountSum sum;
  for (const CTransaction* t : m_register.Live())
    if (!t->IsVoid() && t->MatchesFilter(filter)) sum.Add(t->GetSignedAmount());
  return sum;
}

// Filter 0 answers from the stored balance without a pass over the register. The others are summed
// exactly and clamped once at the end, so a total that leaves the range on the way and returns is
// still right.
std::int64_t CKVAccount::GetBalance(std::uint32_t filter) const {
  if (filter == 0) return m_record.currentBalance;
  AmountSum balance = SumMatching(filter);
  if (StartsFromOpening(filter)) balance.Add(m_record.openingBalance);
  return balance.Saturated();
}

std::int64_t CKVAccount::GetRunningBalance(std::uint32_t filter, int row) const {
  return GetRegisterRows(filter).GetRunningBalance(row);
}

std::int64_t CKVAccount::GetBalanceByKind(int kind) const {
  if (kind == 0) return m_record.currentBalance;
  // Summed afresh from the register instead of being read from the stored cleared balance.
  if (kind == 1) return (AmountSum(m_record.openingBalance) + SumMatching(3)).Saturated();
  return 0;
}

// With an opening balance of 100, a current one of 300 and a cleared one of 200, setting the
// current balance to 350 gives a difference of 50: the opening balance becomes 150 and the cleared
// one 250. No transaction changes.
int CKVAccount::AdjustBalance(int kind, std::int64_t value) {
  if (kind != 0 && kind != 1) return 0;
  AmountSum& adjusted = kind == 0 ? m_currentSum : m_clearedSum;
  AmountSum& other = kind == 0 ? m_clearedSum : m_currentSum;
  const AmountSum difference = AmountSum(value) - adjusted;
  if (difference.IsZero()) return 0;
  const AmountSum opening = AmountSum(m_record.openingBalance) + difference;
  // Checked before the first assignment, so a refusal leaves the three balances as they were.
  if (!opening.IsAmountInRange()) return kAmountOutOfRange;
  adjusted = AmountSum(value);
  other.Add(difference);
  SetOpeningBalance(opening.Saturated());
  HoldStoredBalances();
  return 0;
}

int CKVAccount::BuildFileName(const char* name, std::string& path) const {
  if (!IsValidName(name) || m_owner == nullptr || m_owner->GetDataFolder().empty()) return 1;
  path = m_owner->GetDataFolder() + name + DataFolderNames::kAccountEnding;
  return 0;
}

// The deleted list holds the newest first. A file that cannot hold them all
// keeps the newest: the oldest were the longest on offer to the desktop side.
int CKVAccount::SaveDeletedSection(CKVArchive& archive) {
  const std::uint32_t kept = std::min(m_deleted.GetNodeCount(), CKVItemList::kMaxFileItems);
  // The layout depends on the register: when it is empty the list writes itself, otherwise the
  // count and a separator before each transaction are written here. LoadDeletedSection makes the
  // same choice from the register it has just read, so the two tests must agree.
  if (m_register.GetCount(true) == 0) return m_deleted.SaveLeading(archive, kept);
  archive.WriteWord(static_cast<std::uint16_t>(kept));
  std::uint32_t written = 0;
  for (CTransaction* t : m_deleted.All()) {
    // Compares before counting up: with 2 to keep, the third pass finds 2 written and stops.
    if (written++ == kept) break;
    archive.Write(kSeparator, sizeof kSeparator);
    if (t->Serialize(archive) != 0) return 1;
  }
  return 0;
}

const CKVCipher* CKVAccount::Cipher() const { return m_owner != nullptr ? m_owner->GetCipher() : nullptr; }

int CKVAccount::Save(const char* path, CKVStagedFile* staged) {
  // Declared outside the branch because path points into it until the archive is closed.
  std::string built;
  if (path == nullptr) {
    // An account without a name has no file of its own, so there is nothing to write, and that
    // counts as success.
    if (m_name.empty()) return 0;
    if (BuildFileName(m_name.c_str(), built) != 0) return 1;
    path = built.c_str();
  }
  if (m_loadFailed) return 1;
  CKVArchive archive(path, CKVArchive::kSave, staged);
  if (archive.Open() != 0 || WriteTo(archive) != 0) return 1;
  return archive.Close();
}

int CKVAccount::SaveImage(std::vector<unsigned char>& image) {
  if (m_loadFailed) return 1;
  CKVArchive archive("", CKVArchive::kSave);
  // The archive is not closed here, so its failure state is asked for directly. The caller's image
  // is replaced only after this check.
  if (archive.Open() != 0 || WriteTo(archive) != 0 || archive.HasFailed()) return 1;
  image.assign(archive.GetOutput().begin(), archive.GetOutput().end());
  return 0;
}

int CKVAccount::WriteTo(CKVArchive& archive) {
  unsigned char record[AccountRecord::kSize];
  m_record.Encode(record);
  // Enciphers the encoded copy; the credentials in m_record stay readable for the running program.
  if (const CKVCipher* cipher = Cipher())
    cipher->Encrypt(record + AccountRecord::kCredentialsOffset, AccountRecord::kCredentialsSize);
  archive.WriteWord(m_fileWordA);
  archive.Write(record, sizeof record);
  explicit_bzero(record, sizeof record);  // no copy of the credentials stays behind
  archive.WriteWord(m_fileWordB);
  archive.WriteWord(m_fileWordC);
  // Three dwords stand at this place in the file, and Load reads three, so the colour and sort
  // options behind them line up.
  for (int i = 0; i < 3; ++i) archive.WriteDword(m_fileWordD);
  archive.WriteDword(m_color);
  archive.WriteWord(m_sortKey);
  archive.WriteByte(m_ascending);
  return m_register.Serialize(archive) != 0 || SaveDeletedSection(archive) != 0 ? 1 : 0;
}

// Needs the register to be loaded already, as its node count selects the layout.
int CKVAccount::LoadDeletedSection(CKVArchive& archive) {
  if (m_register.GetNodeCount() == 0) return m_deleted.Serialize(archive);
  std::uint16_t count = 0;
  if (archive.SerializeWord(count) != 0) return 1;
  for (int i = 0; i < count; ++i) {
    if (archive.Skip(sizeof kSeparator) != 0) return 1;
    CTransaction* transaction = CTransaction::CreateForLoad();
    if (transaction->Serialize(archive) != 0 || archive.HasFailed()) {
      // The list does not hold this transaction yet, so it must be deleted here. Those appended
      // before it stay in the deleted list and go with the account.
      delete transaction;
      return 1;
    }
    m_deleted.AppendLoaded(transaction);
  }
  return 0;
}

// Applied to a loaded file before its transactions are read: a sort key of 9 or a direction of 2
// makes the load fail.
bool CKVAccount::HasOptionsInRange() const {
  constexpr std::uint16_t kLastSortKey = 8;
  return m_record.HasFieldsInRange() && m_sortKey <= kLastSortKey && m_ascending <= 1;
}

// Reads the fields in the order WriteTo puts them, each step only while the earlier ones
// succeeded. The name in the record is not copied to m_name.
int CKVAccount::Load(const char* path) {
  if (path == nullptr) return 1;
  m_loadFailed = false;
  CKVArchive archive(path, CKVArchive::kLoad);
  if (archive.Open() != 0) {
    // A file that exists but cannot be opened blocks later saves, which would replace its
    // contents. A missing file has nothing to lose, so saving stays possible.
    m_loadFailed = CKVFileAccess::Get().Exists(path);
    return 1;
  }
  unsigned char record[AccountRecord::kSize];
  int failed = archive.SerializeWord(m_fileWordA);
  failed |= archive.Read(record, sizeof record);
  if (failed == 0) {
    if (const CKVCipher* cipher = Cipher())
      cipher->Decrypt(record + AccountRecord::kCredentialsOffset, AccountRecord::kCredentialsSize);
    m_record.Decode(record);
    // Follows the decoding at once, so that the exact sums match the balances just read.
    TakeStoredBalances();
    explicit_bzero(record, sizeof record);  // no copy of the credentials stays behind
    failed |= archive.SerializeWord(m_fileWordB);
    failed |= archive.SerializeWord(m_fileWordC);
    for (int i = 0; i < 3; ++i) failed |= archive.SerializeDword(m_fileWordD);
    failed |= archive.SerializeDword(m_color);
    failed |= archive.SerializeWord(m_sortKey);
    failed |= archive.SerializeByte(m_ascending);
  }
  if (failed == 0 && !HasOptionsInRange()) failed = 1;
  // The register comes first in the file, and LoadDeletedSection depends on its result.
  if (failed == 0) failed = m_register.Serialize(archive);
  if (failed == 0) failed = LoadDeletedSection(archive);
  // Bytes after the last record are no part of an account file.
  if (failed == 0 && archive.GetRemaining() != 0) failed = 1;
  archive.FreeImage();
  if (failed != 0 || archive.HasFailed()) {
    m_loadFailed = true;
    return 1;
  }
  // A stored balance at an end of the range was held there: the exact one
  // comes from the register.
  if (IsRangeEnd(m_record.currentBalance) || IsRangeEnd(m_record.clearedBalance)) RecalcBalances();
  return 0;
}

// Moves the file before changing the name, so after a failed move the account still carries the
// name of its file. A target that exists is refused, and so is the account's present name while
// its file is there.
int CKVAccount::Rename(const char* newName) {
  std::string from;
  std::string to;
  if (BuildFileName(m_name.c_str(), from) != 0 || BuildFileName(newName, to) != 0)
    return ERROR_INVALID_NAME;
  CKVFileAccess& files = CKVFileAccess::Get();
  if (files.Exists(to)) return ERROR_ALREADY_EXISTS;
  // The reason for a failed move is judged by the source: if it still exists the move was denied,
  // otherwise there was no file to move.
  if (!files.Move(from, to)) return files.Exists(from) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
  // Changes the name in memory; the record inside the moved file keeps the old one until the next
  // save.
  SetName(newName);
  return 0;
}
