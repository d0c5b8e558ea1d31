// Go Online from the home view: one run through every account set up for
// online banking under one progress window, then one summary of what came.
#include <string>

#include "model/CFiItem.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVTxnList.h"
#include "screens/KVKeptFocus.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/accounts/CAccountsSummaryView.h"
#include "screens/online/COnlineRequest.h"
#include "screens/online/COnlineSummaryView.h"
#include "screens/online/OnlineError.h"
#include "screens/online/OnlinePassword.h"
#include "screens/online/ProgressWindowScope.h"

namespace {

constexpr int kNoConnectionCode = 20000;
constexpr UINT kNoOnlineAccountsTextId = 10779;
constexpr UINT kNothingNewTextId = 10617;
constexpr UINT kOneDownloadedTextId = 10794;
constexpr UINT kManyDownloadedTextId = 10616;
constexpr UINT kOnlineSummaryCaptionId = 10612;
constexpr int kSummaryChars = 256;

enum class Outcome { kNextAccount, kStopRun };

// The institutions' list brought up to date from the FI directory; no
// connection or a cancel ends the run.
Outcome UpdateInstitutions(CFiList& institutions, HWND owner) {
  const int code = COnlineRequest::UpdateInstitutions(institutions, owner);
  if (COnlineRequest::IsCancel(code) || code == kNoConnectionCode) return Outcome::kStopRun;
  return Outcome::kNextAccount;
}

Outcome DownloadStatement(HINSTANCE instance, CKVAccount& account, CKVProgress* progress,
                          HWND owner, CKVTxnList& downloaded) {
  CKVAccountList* dataSet = account.GetOwner();
  if (dataSet == nullptr) return Outcome::kNextAccount;
  dataSet->GetFiList().SetProgress(progress);
  Outcome updated = UpdateInstitutions(dataSet->GetFiList(), owner);
  if (updated == Outcome::kStopRun) return updated;
  CFiItem* institution = COnlineRequest::FindInstitution(account);
  if (institution == nullptr) return Outcome::kNextAccount;
  OnlinePassword password;
  if (!COnlineRequest::ObtainPassword(instance, owner, account, password))
    return Outcome::kNextAccount;
  institution->SetProgress(progress);
  int returned = institution->GetStatement(progress, &account, password.Text(), &downloaded);
  OnlineResult result = COnlineRequest::ResultOf(*institution, returned);
  if (result.code == 0) return Outcome::kNextAccount;
  if (COnlineRequest::IsCancel(result.code)) return Outcome::kStopRun;
  COnlineRequest::ShowError(result.code, result.text.c_str(), owner);
  return Outcome::kNextAccount;
}

// What the banks warned of in this run, account by account.
std::u16string BankNotes(CKVAccountList& dataSet, int count) {
  std::u16string notes;
  for (int i = 0; i < count; ++i) {
    const CKVAccount* account = dataSet.GetAccount(i);
    if (account == nullptr || !account->IsOnline()) continue;
    const std::u16string note = COnlineSummaryView::BankNoteLine(*account);
    if (!note.empty()) notes += u"\n" + kv::Wide(account->GetName()) + u": " + note;
  }
  return notes;
}

// The text of the summary after a complete run.
std::u16string SummaryText(int downloads, int onlineAccounts, UINT* captionId) {
  *captionId = kOnlineSummaryCaptionId;
  if (downloads == 0) return KVUserMessage::LoadText(kNothingNewTextId, kSummaryChars);
  std::u16string text;
  if (downloads == 1)
    text = KVUserMessage::Format(KVUserMessage::LoadText(kOneDownloadedTextId, kSummaryChars),
                                 {onlineAccounts, onlineAccounts > 1 ? u"s" : u""});
  else
    text = KVUserMessage::Format(KVUserMessage::LoadText(kManyDownloadedTextId, kSummaryChars),
                                 {downloads, onlineAccounts});
  if (text.size() > kSummaryChars - 1) text.resize(kSummaryChars - 1);
  return text;
}

}  // namespace

int CAccountsSummaryView::GoOnlineAll() {
  const KVKeptFocus focus;
  return DownloadAllStatements();
}

int CAccountsSummaryView::DownloadAllStatements() {
  CKVAccountList* dataSet = DataSet();
  int count = 0;
  if (dataSet != nullptr) dataSet->GetAccountCount(&count);
  CKVTxnList downloaded;  // holds the run's new transactions; they stay in their accounts
  int onlineAccounts = 0;
  bool completed = true;

  {
    const ProgressWindowScope progressWindow(Instance());
    HWND owner = progressWindow.Owner(Window());
    CKVProgress* progress = progressWindow.Sink();
    for (int i = 0; i < count; ++i) {
      CKVAccount* account = dataSet->GetAccount(i);
      if (account == nullptr || !account->IsOnline()) continue;
      ++onlineAccounts;
      account->SetBankNote("");  // a note of an earlier run is not this one's
      if (DownloadStatement(Instance(), *account, progress, owner, downloaded) == Outcome::kStopRun) {
        completed = false;
        break;
      }
    }
    if (dataSet != nullptr) dataSet->GetFiList().SetProgress(nullptr);
  }

  FillRows();
  list_.SetRowCount(rowCount_);
  if (IsWindow(Window())) InvalidateRect(Window(), nullptr, TRUE);
  if (!completed) return 0;

  if (onlineAccounts == 0) {
    KVUserMessage::Inform(Window(), kNoOnlineAccountsTextId);
  } else {
    UINT captionId = 0;
    std::u16string text = SummaryText(downloaded.GetCount(), onlineAccounts, &captionId);
    text += BankNotes(*dataSet, count);
    KVUserMessage::Show(Window(), text, MB_ICONINFORMATION, captionId);
  }
  return 1;
}
