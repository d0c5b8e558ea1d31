// One financial institution of the FI list: its directory number and name
// (the part kept in "FiList.lst"), the connection data and OFX profile
// fetched during the run, and the error of its last online request.
//
// The screens never call the client library themselves: they set a
// progress sink and call one of the operations below, which runs a client
// object for the call with the entry as its handler. Operations return 0,
// or -1 with the code and text kept for the screen (1223 when the user
// cancelled, in whichever phase).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CFiProgressPoll.h"
#include "CKVItem.h"
#include "DownloadedTransactionTexts.h"
#include "Finlet.h"

class CFiAccountsList;
class CKVAccount;
class CKVTxnList;

class CFiItem : public CKVItem,
                public CFidbClient::MUpdateFiItemEventHandler,
                public CFinlet::MGetProfileEventHandler,
                public CFinlet::MGetStatementEventHandler,
                public CFinlet::MChangePasswordEventHandler,
                public CFinlet::MGetPasswordCriteriaEventHandler {
 public:
  static constexpr std::size_t kMaxNameBytes = 255;
  // Error texts come from the servers' answers; longer ones are cut.
  static constexpr std::size_t kMaxErrorTextBytes = 255;
  static constexpr PalmDateTime kRefreshInterval = 86400;
  // The OFX anonymous signon of profile requests.
  static constexpr const char* kAnonymousSignon = "anonymous00000000000000000000000";
  // A statement refused before anything of it was stored: it is for another
  // account (text: its account id), or in another currency than the
  // account's (text: its currency, a blank, the account's symbol).
  static constexpr int kOtherAccountStatement = 56;
  static constexpr int kOtherCurrencyStatement = 57;
  // A statement with more new transactions than the account's file has
  // room for: nothing of it was stored.
  static constexpr int kAccountFullStatement = 58;

  CFiItem() = default;
  CFiItem(std::uint32_t uid, const char* name);
  CFiItem(const CFiItem&) = delete;
  CFiItem& operator=(const CFiItem&) = delete;

  const char* GetName() const override { return m_name.c_str(); }
  void SetName(const char* name);
  std::uint32_t GetUid() const { return m_uid; }

  // The list-file record: 32-bit uid, 8-bit name length, the name bytes
  // (no item part). Names longer than 255 bytes are cut.
  int Serialize(CKVArchive& archive) override;

  int GetLastError() const { return m_lastError; }
  const char* GetLastErrorMessage() const { return m_lastErrorText.c_str(); }
  void SetLastError(int code, const char* text);

  CKVProgress* GetProgress() const { return m_progress.GetSink(); }
  void SetProgress(CKVProgress* sink) { m_progress.SetSink(sink); }

  // Connection data from the FI directory, then the profile; with force
  // false each only when its last refresh is a day old or more.
  int RefreshProfile(bool force);
  // Refreshes the connection data and profile, then downloads the
  // account's statement from its last end date on and imports every
  // transaction into its register (also into downloads, when given). A
  // statement is taken whole or not at all: nothing of it is stored unless
  // the whole answer was read, is for this account and in its currency.
  int GetStatement(CKVProgress* sink, CKVAccount* account, const char* password,
                   CKVTxnList* downloads);
  // As GetStatement for an answer at hand (no exchange, no refresh).
  int ReadStatement(CKVAccount* account, Stream& answer, CKVTxnList* downloads);
  // The OFX account type of an account type; none for a credit card.
  static const char* AccountTypeText(std::uint8_t accountType);
  // The accounts the institution reports for the user go into the list.
  // 0, 1223 when cancelled, or -1; the code and text are kept either way.
  int GetAccountInfo(const char* userId, const char* password, CFiAccountsList& accounts);
  // Uses the connection data fetched earlier in the run.
  int ChangePassword(const char* userId, const char* oldPassword, const char* newPassword);
  // The password rules of a freshly fetched profile into destination.
  int GetPasswordCriteria(PasswordCriteria* destination);

  std::uint32_t GetVersion() const { return m_version; }
  const std::string& GetUrl() const { return m_url; }
  const std::string& GetOrg() const { return m_org; }
  const std::string& GetFid() const { return m_fid; }
  const std::string& GetAppId() const { return m_appId; }
  const std::string& GetAppVersion() const { return m_appVersion; }
  const std::string& GetProfile() const { return m_profile; }
  PalmDateTime GetLastFiDataRefresh() const { return m_lastFiDataRefresh; }
  PalmDateTime GetLastProfileRefresh() const { return m_lastProfileRefresh; }

  // Handlers of the client library.
  bool OnProgress(unsigned short progress) override;
  int OnFiItem(unsigned long uid, unsigned long version, const char* url, const char* org,
               const char* fid, const char* appId, const char* appVersion) override;
  int OnProfile(const char* profile) override;
  int OnStatusNote(int code, const char* message) override;
  int OnAccount(const char* accountId) override;
  int OnBankAndCurrency(const char* bankId, const char* currency) override;
  int OnTransaction(const char* date, const char* amount, const char* type,
                    const char* checkNumber, const char* payee, const char* memo,
                    const char* fitId) override;
  int OnEndDate(const char* endDate) override;
  int OnLedgerBalance(const char* balance) override;
  int OnPasswordCriteria(const PasswordCriteria* criteria) override;

 private:
  static bool IsRecent(PalmDateTime last, PalmDateTime now);
  // A new request: the cancel of an earlier one is forgotten.
  void BeginRequest() { m_progress.ForgetCancel(); }
  // Stores the failure (the cancel code when the user cancelled); -1.
  int Fail(int code, const char* text);
  int UpdateFiData();
  int FetchProfile(bool forceFull);
  // The statement that `fetch` has the client read, taken into the account.
  int TakeStatement(CKVAccount& account, CKVTxnList* downloads, const std::function<bool(CFinlet&)>& fetch);
  bool DownloadStatement(CKVAccount& account, const char* password, CFinlet& client);
  // What the walk kept goes into the account; 0 or the failing code.
  int StoreStatement(CKVAccount& account);
  void ForgetTransactions();
  // Ends the walk: the statement is not stored. The code.
  int Refuse(int code, const std::string& text);

  int m_lastError = 0;
  std::string m_lastErrorText;
  std::uint32_t m_uid = 0;
  std::string m_name;
  PalmDateTime m_lastFiDataRefresh = 0;
  PalmDateTime m_lastProfileRefresh = 0;
  std::uint32_t m_version = 0;
  std::string m_url;
  std::string m_org;
  std::string m_fid;
  std::string m_appId;
  std::string m_appVersion;
  std::string m_profile;
  CFiProgressPoll m_progress;
  PasswordCriteria* m_criteria = nullptr;
  CKVAccount* m_targetAccount = nullptr;
  // What a statement brought and the account takes only at its end.
  std::vector<DownloadedTransactionTexts> m_transactions;
  TextArena m_transactionTexts;
  // The messages of the answer's warnings, for the account's summary.
  std::string m_bankNote;
  std::string m_ledgerBalance;
  bool m_hasLedgerBalance = false;
  std::string m_endDate;
  bool m_hasEndDate = false;
  std::string m_statementAccountId;
  int m_importError = 0;
  std::string m_importErrorText;
};
