// Go Online and Change Online Password for the register's account: the
// institutions brought up to date under the progress window, then the
// statement (with the password) or the bank's password rules. The rows are
// made again after every download.
#include <memory>
#include <new>

#include "model/CFiItem.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVTxnList.h"
#include "screens/KVKeptFocus.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/accounts/CStatementsReportView.h"
#include "screens/online/COnlineRequest.h"
#include "screens/online/COnlineSummaryView.h"
#include "screens/online/OnlinePassword.h"
#include "screens/online/ProgressWindowScope.h"

// Under the progress window: the institutions' list brought up to date,
// then the request on the account's institution, with the window that
// owns a prompt meanwhile. The request's code, or kOnlineNotMade when none
// was made (nothing shown); a failure is shown over the register.
int CStatementsReportView::RunOnInstitution(CKVAccount& account, const InstitutionRequest& request) {
  int code = kOnlineNotMade;
  std::string failure;
  {
    const ProgressWindowScope progressWindow(Instance());
    HWND owner = progressWindow.Owner(Window());
    CKVProgress* progress = progressWindow.Sink();
    CFiList& institutions = account.GetOwner()->GetFiList();
    institutions.SetProgress(progress);
    if (COnlineRequest::UpdateInstitutions(institutions, owner) == 0) {
      if (CFiItem* institution = COnlineRequest::FindInstitution(account)) {
        institution->SetProgress(progress);
        code = request(*institution, progress, owner);
        failure = institution->GetLastErrorMessage();
        institution->SetProgress(nullptr);
      }
    }
    institutions.SetProgress(nullptr);
  }
  if (code != 0 && code != kOnlineNotMade && !COnlineRequest::IsCancel(code))
    COnlineRequest::ShowError(code, failure.c_str(), Window());
  return code;
}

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
  if (account == nullptr) return 0;
  CKVTxnList downloaded;  // refers to the new transactions; the account owns them
  const int code = RunOnInstitution(*account, [&](CFiItem& institution, CKVProgress* progress, HWND owner) {
    OnlinePassword password;
    if (!COnlineRequest::ObtainPassword(Instance(), owner, *account, password)) return kOnlineNotMade;
    const int returned = institution.GetStatement(progress, account, password.Text(), &downloaded);
    return COnlineRequest::ResultOf(institution, returned).code;
  });
  pane_.Refill();
  SetBalanceKind(balanceKind_);
  EnableDetails();
  if (code != 0) return 0;
  if (downloaded.GetCount() > 0) return 1;
  // Without a summary to show it on, what the bank warned of goes with the news.
  const std::u16string note = COnlineSummaryView::BankNoteLine(*account);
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
  if (account == nullptr) return;
  std::unique_ptr<PasswordCriteria> criteria(new (std::nothrow) PasswordCriteria{});
  if (criteria == nullptr) return;
  const int code = RunOnInstitution(*account, [&](CFiItem& institution, CKVProgress*, HWND) {
    return COnlineRequest::ResultOf(institution, institution.GetPasswordCriteria(criteria.get())).code;
  });
  if (code == 0) kv::Navigate(kRegisterChangePasswordCommand, reinterpret_cast<LPARAM>(criteria.release()));
}
