// Go Online for the register's account: the institutions brought up to
// date, the password, the statement under the progress window, then what
// came. The rows are made again after every download.
#include "model/CFiItem.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVTxnList.h"
#include "screens/KVUserMessage.h"
#include "screens/accounts/CStatementsReportView.h"
#include "screens/online/CKVOnlineProgressDlg.h"
#include "screens/online/COnlineRequest.h"
#include "screens/online/OnlinePassword.h"

namespace {

// The statement's code, or kOnlineNotMade when no request was made.
int Download(HINSTANCE instance, CKVAccount& account, CKVOnlineProgressDlg* progress, HWND owner,
             CKVTxnList& downloaded) {
  CFiList& institutions = account.GetOwner()->GetFiList();
  if (COnlineRequest::UpdateInstitutions(institutions, owner) != 0) return kOnlineNotMade;
  CFiItem* institution = COnlineRequest::FindInstitution(account);
  OnlinePassword password;
  if (institution == nullptr || !COnlineRequest::ObtainPassword(instance, owner, account, password))
    return kOnlineNotMade;
  institution->SetProgress(progress);
  const int returned = institution->GetStatement(progress, &account, password.Text(), &downloaded);
  return COnlineRequest::ResultOf(*institution, returned).code;
}

}  // namespace

int CStatementsReportView::GoOnline() {
  CKVAccount* account = pane_.Account();
  if (account == nullptr || account->GetOwner() == nullptr) return 0;
  if (!account->IsOnline()) {
    KVUserMessage::Refuse(Window(), kNotOnlineTextId);
    return 0;
  }
  CKVTxnList downloaded;  // refers to the new transactions; the account owns them
  CKVOnlineProgressDlg* progress = CKVOnlineProgressDlg::GetInstance();
  if (progress != nullptr) progress->Start(Instance());
  HWND owner = progress != nullptr && progress->GetWindow() != nullptr ? progress->GetWindow() : Window();
  CFiList& institutions = account->GetOwner()->GetFiList();
  institutions.SetProgress(progress);
  const int code = Download(Instance(), *account, progress, owner, downloaded);
  const CFiItem* institution = COnlineRequest::FindInstitution(*account);
  const std::string failure = institution != nullptr ? institution->GetLastErrorMessage() : "";
  institutions.SetProgress(nullptr);
  CKVOnlineProgressDlg::End();

  pane_.Refill();
  SetBalanceKind(balanceKind_);
  EnableDetails();
  if (code == kOnlineNotMade || COnlineRequest::IsCancel(code)) return 0;
  if (code != 0) {
    COnlineRequest::ShowError(code, failure.c_str(), Window());
    return 0;
  }
  if (downloaded.GetCount() > 0) return 1;
  KVUserMessage::Inform(Window(), kNothingNewTextId, kOnlineSummaryCaptionId);
  return 0;
}
