// The online requests that screens of other groups make for an account:
// the online group offers them when it is loaded, so that a screen asks
// through this face and needs none of the online screens. Every request
// runs under the progress window and shows its failure over `window`.
#pragma once

#include <string>

#include "platform/win32.h"

class CKVAccount;
class CKVAccountList;
class CKVTxnList;
struct PasswordCriteria;

class KVOnlineRequests {
 public:
  // How a run through every online account of a data set ended.
  struct RunOutcome {
    bool completed = true;  // false when no connection or a cancel ended it
    int onlineAccounts = 0;
  };

  // The requests the online group offers; null without it.
  static KVOnlineRequests* Offered();
  static void Offer(KVOnlineRequests* requests);

  // The statement of every online account of the data set (none when it
  // is null), with the institutions brought up to date first for each; the
  // new transactions also go into `downloaded`.
  virtual RunOutcome DownloadAllStatements(HINSTANCE instance, HWND window, CKVAccountList* dataSet,
                                           CKVTxnList& downloaded) = 0;
  // The account's statement, with its saved password or the prompt. The
  // request's code; one that was not made or was cancelled is not 0 and
  // shows nothing.
  virtual int DownloadStatement(HINSTANCE instance, HWND window, CKVAccount& account, CKVTxnList& downloaded) = 0;
  // The bank's rules for the account's online password, filled in; the
  // request's code as DownloadStatement gives it.
  virtual int FetchPasswordRules(HINSTANCE instance, HWND window, CKVAccount& account,
                                 PasswordCriteria& criteria) = 0;
  // Whether the account's institution has its entry in the FI list.
  virtual bool HasInstitution(const CKVAccount& account) = 0;
  // The line that shows what the bank's answer to the account's last
  // download warned of; empty when it warned of nothing.
  virtual std::u16string BankNoteLine(const CKVAccount& account) = 0;

 protected:
  ~KVOnlineRequests() = default;
};
