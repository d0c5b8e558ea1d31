/*
 * Talks to one financial institution: refreshes its directory data and profile, downloads
 * statements, lists accounts and changes passwords. Each request hands this object to a client,
 * which calls the On... handlers back while it reads the answer. For a statement the handlers only
 * collect into members, and TakeStatement passes the result to the account once the whole answer
 * has been read. Handlers that refuse a statement leave their own error code and text, which takes
 * precedence over the client's. Most requests return 0 or -1, with the details in the last error.
 */
#include "CFiItem.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "Amounts.h"
#include "CCurrencyItem.h"
#include "CCurrencyList.h"
#include "CFiAccountsList.h"
#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "CKVArchive.h"

// A statement's amounts are what an account file holds.
static_assert(kFinletLargestAmount == kMaxAmount);

namespace {

std::string TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The system's invalid-parameter code: a statement asked for no account.
constexpr int kNoAccount = 87;
constexpr std::uint8_t kCreditCardType = 3;

// The currency the account is kept in, or null.
const CCurrencyItem* AccountCurrency(const CKVAccount& account) {
  CCurrencyList* currencies = nullptr;
  if (account.GetOwner() == nullptr || account.GetOwner()->GetCurrencyList(&currencies) != 0 ||
      currencies == nullptr)
    return nullptr;
  return currencies->FindById(account.GetCurrencyId());
}

}  // namespace

CFiItem::CFiItem(std::uint32_t uid, const char* name) : m_uid(uid) {
  SetName(name);
}

void CFiItem::SetName(const char* name) {
  m_name = TextOrEmpty(name);
}

void CFiItem::SetLastError(int code, const char* text) {
  m_lastError = code;
  m_lastErrorText = text != nullptr ? std::string(text, strnlen(text, kMaxErrorTextBytes)) : "";
}

// Only the uid and the name are stored, the name as a length byte and its characters without a
// terminator. Addresses, versions and the profile are not, so a loaded entry has to fetch them
// again.
int CFiItem::Serialize(CKVArchive& archive) {
  if (!archive.IsLoading()) {
    const std::size_t length = std::min(m_name.size(), kMaxNameBytes);
    archive.WriteDword(m_uid);
    archive.WriteByte(static_cast<std::uint8_t>(length));
    return archive.Write(m_name.data(), length);
  }
  std::uint8_t length = 0;
  char bytes[kMaxNameBytes];
  if (archive.SerializeDword(m_uid) != 0 || archive.SerializeByte(length) != 0 ||
      archive.Read(bytes, length) != 0)
    return 1;
  m_name.assign(bytes, length);
  return 0;
}

bool CFiItem::IsRecent(PalmDateTime last, PalmDateTime now) {
  // A time of 0 means never fetched. The middle test keeps the subtraction from going below zero.
  // With an interval of 100 and now at 1000, a last time of 900 is recent and 899 is not.
  return last != 0 && now >= kRefreshInterval && last >= now - kRefreshInterval;
}

// A cancelled request tends to surface as some other failure, so the cancel is checked first and
// replaces the given code. The result is -1 either way, which lets callers return this call
// directly.
int CFiItem::Fail(int code, const char* text) {
  if (m_progress.WasCancelled())
    SetLastError(kFinletCancelledTransport, nullptr);
  else
    SetLastError(code, text);
  return -1;
}

int CFiItem::UpdateFiData() {
  CFidbClient client;
  if (!client.UpdateFiItem(m_uid, m_version, *this)) return Fail(client.Error(), client.ErrorMessage());
  // The time is stamped only after success, so a failed update is tried again on the next refresh.
  m_lastFiDataRefresh = GetPalmDateTimeNow();
  return 0;
}

int CFiItem::FetchProfile(bool forceFull) {
  CFinlet client;
  if (!client.GetProfile(kAnonymousSignon, kAnonymousSignon, m_url.c_str(), m_org.c_str(),
                         m_fid.c_str(), m_appId.c_str(), m_appVersion.c_str(), m_profile.c_str(),
                         *this, forceFull))
    return Fail(client.Error(), client.ErrorMessage());
  m_lastProfileRefresh = GetPalmDateTimeNow();
  return 0;
}

int CFiItem::RefreshProfile(bool force) {
  BeginRequest();
  // Directory data comes before the profile because it supplies the address and ids that the
  // profile request sends. Force skips both age checks; without it, each part is fetched only when
  // its own time is no longer recent.
  if ((force || !IsRecent(m_lastFiDataRefresh, GetPalmDateTimeNow())) && UpdateFiData() != 0)
    return -1;
  if (!force && IsRecent(m_lastProfileRefresh, GetPalmDateTimeNow())) return 0;
  return FetchProfile(force);
}

// The reverse of CFiAccountsList::AccountTypeOf. Credit cards, type 3, have no text and give null,
// as does any unknown type.
const char* CFiItem::AccountTypeText(std::uint8_t accountType) {
  switch (accountType) {
    case 0: return "CHECKING";
    case 1: return "SAVINGS";
    case 6: return "MONEYMRKT";
    case 7: return "CREDITLINE";
    default: return nullptr;
  }
}

int CFiItem::GetStatement(CKVProgress* sink, CKVAccount* account, const char* password,
                          CKVTxnList* downloads) {
  SetProgress(sink);
  if (account == nullptr) return Fail(kNoAccount, nullptr);
  // The profile is refreshed by force before each download; if that fails, the account is not
  // touched.
  if (RefreshProfile(true) != 0) return -1;
  return TakeStatement(*account, downloads,
                       [&](CFinlet& client) { return DownloadStatement(*account, password, client); });
}

// Takes the statement from a stream instead of the network, so no profile is refreshed. Storing
// and error handling are the same as for a download.
int CFiItem::ReadStatement(CKVAccount* account, Stream& answer, CKVTxnList* downloads) {
  BeginRequest();
  if (account == nullptr) return Fail(kNoAccount, nullptr);
  return TakeStatement(*account, downloads, [&](CFinlet& client) { return client.GetStatement(answer, *this); });
}

// The shared path of both statement sources; fetch is the only part that differs. BeginDownload
// and EndDownload enclose the work, and the target account is set only between them, which is how
// the handlers know that a statement is being read.
int CFiItem::TakeStatement(CKVAccount& account, CKVTxnList* downloads,
                           const std::function<bool(CFinlet&)>& fetch) {
  account.BeginDownload(downloads);
  m_targetAccount = &account;
  // Whatever an earlier statement left behind is cleared first, so that an old balance, date or
  // refusal cannot be taken for part of this one.
  ForgetTransactions();
  m_hasLedgerBalance = false;
  m_hasEndDate = false;
  m_importError = 0;
  m_importErrorText.clear();
  m_bankNote.clear();
  CFinlet client;
  int result = 0;
  if (!fetch(client)) {
    // A handler's refusal reaches the client as a stopped walk, so the reason recorded by Refuse
    // is preferred to the client's general error.
    result = m_importError != 0 ? Fail(m_importError, m_importErrorText.c_str())
                                : Fail(client.Error(), client.ErrorMessage());
  } else if (client.Error() != 0) {
    // The library reports a walk that a transaction's handler stopped as a
    // success with the code 52 set; it is a failure, and its own.
    result = Fail(m_importError != 0 ? m_importError : client.Error(), nullptr);
  } else if (const int error = StoreStatement(account)) {
    result = Fail(error, nullptr);
  } else if (m_hasEndDate) {
    // The date moves on only after the statement has been stored. The next download sends it to
    // the server, so after a failure the same period is asked for again.
    account.SetLastDownloadDate(m_endDate.c_str());
  }
  // Reached after success and failure alike, to close what BeginDownload opened.
  account.EndDownload();
  m_targetAccount = nullptr;
  ForgetTransactions();
  return result;
}

void CFiItem::ForgetTransactions() {
  // The entries are built on the text store, so they are cleared before it.
  m_transactions.clear();
  m_transactionTexts.Clear();
}

bool CFiItem::DownloadStatement(CKVAccount& account, const char* password, CFinlet& client) {
  // A card is identified by its number alone: its bank id is sent empty and its type text is null.
  const bool card = account.GetType() == kCreditCardType;
  return client.GetStatement(account.GetCustomerId(), password, m_url.c_str(), m_org.c_str(), m_fid.c_str(),
                             m_appId.c_str(), m_appVersion.c_str(), m_profile.c_str(),
                             card ? "" : account.GetBankId(), account.GetAccountNumber(),
                             AccountTypeText(account.GetType()), account.GetLastDownloadDate(), *this);
}

// The import comes first, and balance and bank note are set only when it succeeds. A full register
// is translated into the statement's own code, and running out of memory becomes an error code
// rather than an exception.
int CFiItem::StoreStatement(CKVAccount& account) {
  try {
    if (const int error = account.ImportDownloadedStatement(m_transactions))
      return error == CKVAccount::kRegisterFull ? kAccountFullStatement : error;
  } catch (const std::bad_alloc&) {
    return kFinletNoMemory;
  }
  if (m_hasLedgerBalance) account.SetDownloadedBalance(m_ledgerBalance.c_str());
  account.SetBankNote(m_bankNote);
  return 0;
}

// Returns the code it records, so a handler can stop the client's walk and leave the reason for
// TakeStatement in one statement.
int CFiItem::Refuse(int code, const std::string& text) {
  m_importError = code;
  m_importErrorText = text;
  return code;
}

// Unlike the other requests, a cancel returns its own code here rather than -1.
int CFiItem::GetAccountInfo(const char* userId, const char* password, CFiAccountsList& accounts) {
  BeginRequest();
  CFinlet client;
  if (client.GetAccountInfo(userId, password, m_url.c_str(), m_org.c_str(), m_fid.c_str(),
                            m_appId.c_str(), m_appVersion.c_str(), m_profile.c_str(), accounts))
    return 0;
  // The list, not the entry, polls the progress sink of this request.
  if (client.Error() == kFinletCancelledTransport || accounts.WasCancelled()) {
    SetLastError(kFinletCancelledTransport, nullptr);
    return kFinletCancelledTransport;
  }
  return Fail(client.Error(), client.ErrorMessage());
}

int CFiItem::ChangePassword(const char* userId, const char* oldPassword,
                            const char* newPassword) {
  BeginRequest();
  CFinlet client;
  if (!client.ChangePassword(userId, oldPassword, newPassword, m_url.c_str(), m_org.c_str(),
                             m_fid.c_str(), m_appId.c_str(), m_appVersion.c_str(),
                             m_profile.c_str(), *this))
    return Fail(client.Error(), client.ErrorMessage());
  return 0;
}

int CFiItem::GetPasswordCriteria(PasswordCriteria* destination) {
  // The criteria are read from the stored profile text, so a full and current profile has to be in
  // place first.
  if (RefreshProfile(true) != 0) return -1;
  ReadOnlyMemoryStream profile(m_profile.c_str());
  CFinlet client;
  // The handler copies to this destination, which is set only for the length of the call so that
  // no pointer to the caller's memory stays behind.
  m_criteria = destination;
  const bool read = client.GetPasswordCriteria(profile, *this);
  m_criteria = nullptr;
  return read ? 0 : Fail(client.Error(), client.ErrorMessage());
}

bool CFiItem::OnProgress(unsigned short progress) {
  return m_progress.Poll(progress);
}

int CFiItem::OnFiItem(unsigned long uid, unsigned long version, const char* url, const char* org,
                      const char* fid, const char* appId, const char* appVersion) {
  if (uid != m_uid) return kFinletMalformed;
  if (version <= m_version) return 0;
  // The address is checked before any member is assigned, so a refused answer leaves the entry
  // unchanged.
  if (url == nullptr) return kFinletMissingElement;
  m_url = url;
  m_org = TextOrEmpty(org);
  m_fid = TextOrEmpty(fid);
  m_appId = TextOrEmpty(appId);
  m_appVersion = TextOrEmpty(appVersion);
  // The version is assigned last: if copying a text fails, the old version stays and the same data
  // is accepted again next time.
  m_version = static_cast<std::uint32_t>(version);
  return 0;
}

int CFiItem::OnProfile(const char* profile) {
  m_profile = TextOrEmpty(profile);
  return 0;
}

// A warning is no failure: the statement is stored and its message shown
// with the download's counts; one without a message has nothing to show.
int CFiItem::OnStatusNote(int, const char* message) {
  // Other requests can carry notes too, so without a target account the note is dropped and the
  // request goes on.
  if (m_targetAccount == nullptr || message == nullptr || *message == '\0') return 0;
  try {
    // Several messages are joined by single spaces in the order they arrive.
    if (!m_bankNote.empty()) m_bankNote += ' ';
    m_bankNote += message;
  } catch (const std::bad_alloc&) {
    return Refuse(kFinletNoMemory, "");
  }
  return 0;
}

int CFiItem::OnAccount(const char* accountId) {
  if (m_targetAccount == nullptr) return -1;
  // Kept beyond this check because a bank id mismatch reported later names the same account in its
  // error text.
  m_statementAccountId = TextOrEmpty(accountId);
  if (m_statementAccountId != m_targetAccount->GetAccountNumber())
    return Refuse(kOtherAccountStatement, m_statementAccountId);
  return 0;
}

int CFiItem::OnBankAndCurrency(const char* bankId, const char* currency) {
  if (m_targetAccount == nullptr) return -1;
  // A card account is asked for by its number alone. The account keeps as
  // much of a bank id as its record holds.
  constexpr size_t kBankIdChars = sizeof(AccountRecord::bankId) - 1;
  // Only as many characters are compared as the account record can hold, so a longer reported id
  // still matches its cut copy.
  if (bankId != nullptr && m_targetAccount->GetType() != kCreditCardType &&
      std::strncmp(bankId, m_targetAccount->GetBankId(), kBankIdChars) != 0)
    return Refuse(kOtherAccountStatement, m_statementAccountId);
  const CCurrencyItem* own = AccountCurrency(*m_targetAccount);
  if (currency == nullptr || own == nullptr) return 0;
  const std::string code = own->GetOfxCode();
  std::string statementCode = currency;
  // The statement's code is raised to capitals to match the item's, so "usd" fits an account kept
  // in "$". The unsigned cast is needed because toupper is undefined for negative values.
  for (char& c : statementCode) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A symbol such as "Fr." gives no code; there is nothing to compare, and the statement is
  // accepted.
  if (code.empty() || code == statementCode) return 0;
  return Refuse(kOtherCurrencyStatement, std::string(currency) + " " + own->GetName());
}

int CFiItem::OnTransaction(const char* date, const char* amount, const char* type,
                           const char* checkNumber, const char* payee, const char* memo,
                           const char* fitId) {
  if (m_targetAccount == nullptr) return -1;
  try {
    // Transactions are only gathered here, so a statement refused halfway has put none of them
    // into the account. The exception is caught so that it does not pass through the client's
    // walk.
    m_transactions.emplace_back(m_transactionTexts, date, amount, type, checkNumber, payee, memo, fitId);
  } catch (const std::bad_alloc&) {
    return Refuse(kFinletNoMemory, "");
  }
  return 0;
}

int CFiItem::OnEndDate(const char* endDate) {
  if (m_targetAccount == nullptr) return -1;
  m_endDate = TextOrEmpty(endDate);
  // The flag separates a date received from none; the account gets it only after the store
  // succeeds.
  m_hasEndDate = true;
  return 0;
}

int CFiItem::OnLedgerBalance(const char* balance) {
  if (m_targetAccount == nullptr) return -1;
  m_ledgerBalance = TextOrEmpty(balance);
  // Likewise held back until the import has succeeded.
  m_hasLedgerBalance = true;
  return 0;
}

int CFiItem::OnPasswordCriteria(const PasswordCriteria* criteria) {
  // Outside GetPasswordCriteria there is no destination, and the criteria are ignored.
  if (m_criteria == nullptr || criteria == nullptr) return 0;
  std::memcpy(m_criteria, criteria, sizeof(PasswordCriteria));
  return 1;
}
