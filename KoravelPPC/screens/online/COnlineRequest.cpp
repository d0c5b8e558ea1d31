/*
 * Holds the shared steps of an online request as static functions with no state of their own. A
 * failure travels as an OnlineResult: FetchInstitutions and ResultOf build one from what the
 * client or the institution entry stored, and Run and UpdateInstitutions turn it into a message
 * box and a plain code. Callers look up the institution and obtain the password before they call
 * Run.
 */
#include "screens/online/COnlineRequest.h"

#include "finlet/CFidbClient.h"
#include "model/CFiItem.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "screens/online/CPasswordPromptDlg.h"
#include "screens/online/OnlineError.h"
#include "screens/online/ProgressWindowScope.h"
#include "resources/KoravelIds.h"

void COnlineRequest::ShowError(int code, const char* text, HWND owner) {
  // The focus is read before the box opens, because a modal box moves it. It is null when no
  // window of this thread has the focus, and then there is nothing to give back.
  HWND focus = GetFocus();
  ShowOnlineError(code, text, owner);
  if (focus != nullptr) SetFocus(focus);
}

int COnlineRequest::UpdateInstitutions(CFiList& institutions, HWND owner) {
  OnlineResult result = FetchInstitutions(institutions);
  // A cancel skips the box but its code is still returned, so the caller sees that the list was
  // not updated.
  if (result.code != 0 && !IsCancel(result.code)) ShowError(result.code, result.text.c_str(), owner);
  return result.code;
}

OnlineResult COnlineRequest::FetchInstitutions(CFiList& institutions) {
  CFidbClient client;
  if (client.UpdateFiList(institutions.GetChangeNumber(), institutions)) return {};
  // The message is tested for null below because building a std::string from a null pointer is
  // undefined.
  const int code = client.Error();
  // A failure that stored no code is still a failure.
  return OnlineResult{code != 0 ? code : -1, client.ErrorMessage() != nullptr ? client.ErrorMessage() : ""};
}

CFiItem* COnlineRequest::FindInstitution(const CKVAccount& account) {
  CKVAccountList* dataSet = account.GetOwner();
  if (dataSet == nullptr) return nullptr;
  return dataSet->GetFiList().FindById(account.GetFiId());
}

bool COnlineRequest::ObtainPassword(HINSTANCE instance, HWND owner, const char* savedPassword,
                                    const char* caption1, const char* caption2,
                                    OnlinePassword& password) {
  if (savedPassword != nullptr && savedPassword[0] != '\0') {
    password.Assign(savedPassword);
    return true;
  }
  CPasswordPromptDlg* prompt = CPasswordPromptDlg::GetInstance();
  if (prompt == nullptr) return false;
  prompt->SetLabel1(caption1);
  prompt->SetLabel2(caption2);
  // Wiped before the prompt gets the raw buffer, and again when it ends without Done, so neither
  // an earlier password nor an abandoned one is left for the caller.
  password.Wipe();
  if (prompt->DoModal(instance, owner, password.Buffer()) == kPasswordDoneCommand) return true;
  password.Wipe();
  return false;
}

bool COnlineRequest::ObtainPassword(HINSTANCE instance, HWND owner, const CKVAccount& account,
                                    OnlinePassword& password) {
  return ObtainPassword(instance, owner, account.GetSavedPassword(), account.GetBankName(),
                        account.GetAccountNumber(), password);
}

int COnlineRequest::Run(HINSTANCE instance, HWND owner, const Operation& operation) {
  OnlineResult result;
  {
    // The inner block ends the window's scope before ShowError runs, so the error box does not
    // open under the progress window.
    ProgressWindowScope window(instance);
    result = operation(window.Sink());
  }
  if (result.code != 0 && result.code != kOnlineCancelledCode)
    ShowError(result.code, result.text.c_str(), owner);
  return result.code;
}

OnlineResult COnlineRequest::ResultOf(const CFiItem& institution, int returned) {
  if (returned == 0) return {};
  // Tested before the entry's stored code, so an error left in the entry cannot replace the
  // cancel.
  if (returned == kOnlineCancelledCode) return OnlineResult{kOnlineCancelledCode, {}};
  // For a returned -1, a stored 2003 gives 2003, while a stored 0 gives -1.
  int code = institution.GetLastError();
  // A failure that stored no code is still a failure.
  return OnlineResult{code != 0 ? code : returned, institution.GetLastErrorMessage()};
}
