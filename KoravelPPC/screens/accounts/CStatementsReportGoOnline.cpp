// Go Online and Change Online Password for the register's account: the
// requests of the online group, then the statement's rows made again or the
// bank's password rules handed to the change view.
#include <memory>
#include <new>

#include "finlet/PasswordCriteria.h"
#include "model/CKVAccount.h"
#include "model/CKVTxnList.h"
#include "screens/KVKeptFocus.h"
#include "screens/KVOnlineRequests.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/accounts/CStatementsReportView.h"

CKVAccount* CStatementsReportView::OnlineAccount() {
  CKVAccount* account = pane_.Account();
  if (account == nullptr || account->GetOwner() == nullptr) return nullptr;
  if (account->IsOnline()) return account;
  KVUserMessage::Refuse(Window(), kNotOnlineTextId);
  return nullptr;
}

int CStatementsReportView::GoOnline() {
  const KVKeptFocus focus;
  CKVAccount* account = OnlineAccount();
  KVOnlineRequests* online = KVOnlineRequests::Offered();
  if (account == nullptr || online == nullptr) return 0;
  CKVTxnList downloaded;  // refers to the new transactions; the account owns them
  const int code = online->DownloadStatement(Instance(), Window(), *account, downloaded);
  pane_.Refill();
  SetBalanceKind(balanceKind_);
  EnableDetails();
  if (code != 0) return 0;
  if (downloaded.GetCount() > 0) return 1;
  // Without a summary to show it on, what the bank warned of goes with the news.
  const std::u16string note = online->BankNoteLine(*account);
  if (note.empty())
    KVUserMessage::Inform(Window(), kNothingNewTextId, kOnlineSummaryCaptionId);
  else
    KVUserMessage::Show(Window(), KVUserMessage::LoadText(kNothingNewTextId) + u"\n" + note, MB_OK | MB_ICONINFORMATION,
                        kOnlineSummaryCaptionId);
  return 0;
}

// The bank's password rules go with the change view, which frees them.
void CStatementsReportView::ChangeOnlinePassword() {
  const KVKeptFocus focus;
  CKVAccount* account = OnlineAccount();
  KVOnlineRequests* online = KVOnlineRequests::Offered();
  if (account == nullptr || online == nullptr) return;
  std::unique_ptr<PasswordCriteria> criteria(new (std::nothrow) PasswordCriteria{});
  if (criteria == nullptr) return;
  const int code = online->FetchPasswordRules(Instance(), Window(), *account, *criteria);
  if (code == 0) kv::Navigate(kRegisterChangePasswordCommand, reinterpret_cast<LPARAM>(criteria.release()));
}
