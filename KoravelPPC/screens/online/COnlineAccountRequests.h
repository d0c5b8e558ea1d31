// The online requests the online group offers the other screens (the home
// view's and the register's Go Online, the register's Change Online
// Password): offered when the group's library is loaded.
#pragma once

#include <functional>
#include <string>

#include "screens/KVOnlineRequests.h"

class CFiItem;
class CKVProgress;

class COnlineAccountRequests final : public KVOnlineRequests {
 public:
  RunOutcome DownloadAllStatements(HINSTANCE instance, HWND window, CKVAccountList* dataSet,
                                   CKVTxnList& downloaded) override;
  int DownloadStatement(HINSTANCE instance, HWND window, CKVAccount& account, CKVTxnList& downloaded) override;
  int FetchPasswordRules(HINSTANCE instance, HWND window, CKVAccount& account, PasswordCriteria& criteria) override;
  bool HasInstitution(const CKVAccount& account) override;
  std::u16string BankNoteLine(const CKVAccount& account) override;

 private:
  using InstitutionRequest = std::function<int(CFiItem& institution, CKVProgress* progress, HWND owner)>;
  // Under the progress window: the institutions' list brought up to date,
  // then the request on the account's institution.
  static int RunOnInstitution(HINSTANCE instance, HWND window, CKVAccount& account,
                              const InstitutionRequest& request);
};
