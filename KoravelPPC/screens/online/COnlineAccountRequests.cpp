/*
 * Carries out the online requests that other screens reach through KVOnlineRequests. Each request
 * first brings the institutions' list up to date, then finds the account's institution and asks
 * it. DownloadAllStatements does this for the online accounts one after another and decides after
 * each whether to go on; the single requests share RunOnInstitution, which differs only in the
 * function it is given. Progress objects are borrowed from a ProgressWindowScope and are valid
 * only while that scope lasts.
 */
#include "screens/online/COnlineAccountRequests.h"

#include "finlet/PasswordCriteria.h"
#include "model/CFiItem.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVTxnList.h"
#include "screens/online/COnlineRequest.h"
#include "screens/online/COnlineSummaryView.h"
#include "screens/online/OnlinePassword.h"
#include "screens/online/ProgressWindowScope.h"

namespace {

COnlineAccountRequests g_requests;
// The comma expression makes the offer while this constant is initialized. g_requests stands above
// it because objects of one source file are initialized in order.
const bool kOffered = (KVOnlineRequests::Offer(&g_requests), true);

constexpr int kNoConnectionCode = 20000;

// kNextAccount ends one account's turn whether its statement arrived or failed; kStopRun leaves
// the remaining accounts unasked.
enum class Outcome { kGoOn, kNextAccount, kStopRun };

// The institutions' list brought up to date from the FI directory; no
// connection or a cancel ends the run, any other failure (shown) ends the
// account's turn: its statement is not asked of a list that failed.
Outcome UpdateInstitutions(CFiList& institutions, HWND owner) {
  const int code = COnlineRequest::UpdateInstitutions(institutions, owner);
  if (code == 0) return Outcome::kGoOn;
  if (COnlineRequest::IsCancel(code) || code == kNoConnectionCode) return Outcome::kStopRun;
  return Outcome::kNextAccount;
}

// One account's statement in a run through all of them.
Outcome DownloadInRun(HINSTANCE instance, CKVAccount& account, CKVProgress* progress, HWND owner,
                      CKVTxnList& downloaded) {
  CKVAccountList* dataSet = account.GetOwner();
  if (dataSet == nullptr) return Outcome::kNextAccount;
  dataSet->GetFiList().SetProgress(progress);
  const Outcome updated = UpdateInstitutions(dataSet->GetFiList(), owner);
  if (updated != Outcome::kGoOn) return updated;
  // The institution is looked up after the update, so that the pointer comes from the list as it
  // now stands.
  CFiItem* institution = COnlineRequest::FindInstitution(account);
  if (institution == nullptr) return Outcome::kNextAccount;
  OnlinePassword password;
  // Going without a password ends this account's turn only, and the run continues.
  if (!COnlineRequest::ObtainPassword(instance, owner, account, password))
    return Outcome::kNextAccount;
  institution->SetProgress(progress);
  int returned = institution->GetStatement(progress, &account, password.Text(), &downloaded);
  OnlineResult result = COnlineRequest::ResultOf(*institution, returned);
  if (result.code == 0) return Outcome::kNextAccount;
  // A cancel is the user's own doing, so it stops the run without an error message. Other failures
  // are shown, and the next account still gets its turn.
  if (COnlineRequest::IsCancel(result.code)) return Outcome::kStopRun;
  COnlineRequest::ShowError(result.code, result.text.c_str(), owner);
  return Outcome::kNextAccount;
}

}  // namespace

KVOnlineRequests::RunOutcome COnlineAccountRequests::DownloadAllStatements(HINSTANCE instance, HWND window,
                                                                           CKVAccountList* dataSet,
                                                                           CKVTxnList& downloaded) {
  RunOutcome outcome;
  int count = 0;
  // Without a data set the count stays 0, so the loop never uses the null pointer.
  if (dataSet != nullptr) dataSet->GetAccountCount(&count);
  const ProgressWindowScope progressWindow(instance);
  HWND owner = progressWindow.Owner(window);
  CKVProgress* progress = progressWindow.Sink();
  for (int i = 0; i < count; ++i) {
    CKVAccount* account = dataSet->GetAccount(i);
    if (account == nullptr || !account->IsOnline()) continue;
    // Counted before the request, so the account at which a run stops is included: a cancel at the
    // second of three online accounts gives 2 and completed false. Transactions already put into
    // downloaded stay there.
    ++outcome.onlineAccounts;
    account->SetBankNote("");  // a note of an earlier run is not this one's
    if (DownloadInRun(instance, *account, progress, owner, downloaded) == Outcome::kStopRun) {
      outcome.completed = false;
      break;
    }
  }
  if (dataSet != nullptr) dataSet->GetFiList().SetProgress(nullptr);
  return outcome;
}

// A failure is shown over the window; kOnlineNotMade when no request was
// made (nothing shown).
int COnlineAccountRequests::RunOnInstitution(HINSTANCE instance, HWND window, CKVAccount& account,
                                             const InstitutionRequest& request) {
  // This value stands if the list's update fails, the institution is not found or the request
  // gives up before asking, and it keeps the error display below silent.
  int code = kOnlineNotMade;
  std::string failure;
  {
    const ProgressWindowScope progressWindow(instance);
    HWND owner = progressWindow.Owner(window);
    CKVProgress* progress = progressWindow.Sink();
    CFiList& institutions = account.GetOwner()->GetFiList();
    institutions.SetProgress(progress);
    if (COnlineRequest::UpdateInstitutions(institutions, owner) == 0) {
      if (CFiItem* institution = COnlineRequest::FindInstitution(account)) {
        institution->SetProgress(progress);
        code = request(*institution, progress, owner);
        // The message is copied while the institution is at hand, for use after the block has
        // ended.
        failure = institution->GetLastErrorMessage();
        institution->SetProgress(nullptr);
      }
    }
    // The list outlives the progress window, so its progress pointer is cleared before the closing
    // brace ends the scope. The block also makes sure that window's scope is over before an error
    // is shown over the caller's window.
    institutions.SetProgress(nullptr);
  }
  if (code != 0 && code != kOnlineNotMade && !COnlineRequest::IsCancel(code))
    COnlineRequest::ShowError(code, failure.c_str(), window);
  return code;
}

int COnlineAccountRequests::DownloadStatement(HINSTANCE instance, HWND window, CKVAccount& account,
                                              CKVTxnList& downloaded) {
  // Capturing by reference works because RunOnInstitution calls the function before it returns and
  // does not keep it.
  return RunOnInstitution(instance, window, account, [&](CFiItem& institution, CKVProgress* progress, HWND owner) {
    OnlinePassword password;
    // Without a password no request is made, and this code makes the caller's result a silent one.
    if (!COnlineRequest::ObtainPassword(instance, owner, account, password)) return kOnlineNotMade;
    const int returned = institution.GetStatement(progress, &account, password.Text(), &downloaded);
    return COnlineRequest::ResultOf(institution, returned).code;
  });
}

int COnlineAccountRequests::FetchPasswordRules(HINSTANCE instance, HWND window, CKVAccount& account,
                                               PasswordCriteria& criteria) {
  // No password is asked for here, so the progress and owner arguments go unused; the rules go
  // straight into the caller's criteria.
  return RunOnInstitution(instance, window, account, [&](CFiItem& institution, CKVProgress*, HWND) {
    return COnlineRequest::ResultOf(institution, institution.GetPasswordCriteria(&criteria)).code;
  });
}

bool COnlineAccountRequests::HasInstitution(const CKVAccount& account) {
  // Looks the institution up without first updating the list, unlike the requests above.
  return COnlineRequest::FindInstitution(account) != nullptr;
}

std::u16string COnlineAccountRequests::BankNoteLine(const CKVAccount& account) {
  return COnlineSummaryView::BankNoteLine(account);
}
