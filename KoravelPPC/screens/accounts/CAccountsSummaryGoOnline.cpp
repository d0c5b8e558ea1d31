// Go Online from the home view: one run through every account set up for
// online banking under one progress window, then one summary of what came.
#include <string>

#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVTxnList.h"
#include "screens/KVKeptFocus.h"
#include "screens/KVOnlineRequests.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/accounts/CAccountsSummaryView.h"

namespace {

constexpr UINT kNoOnlineAccountsTextId = 10779;
constexpr UINT kNothingNewTextId = 10617;
constexpr UINT kOneDownloadedTextId = 10794;
constexpr UINT kManyDownloadedTextId = 10616;
constexpr UINT kOnlineSummaryCaptionId = 10612;
constexpr int kSummaryChars = 256;

// What the banks warned of in this run, account by account.
std::u16string BankNotes(KVOnlineRequests& online, CKVAccountList& dataSet, int count) {
  std::u16string notes;
  for (int i = 0; i < count; ++i) {
    const CKVAccount* account = dataSet.GetAccount(i);
    if (account == nullptr || !account->IsOnline()) continue;
    const std::u16string note = online.BankNoteLine(*account);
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
  KVOnlineRequests* online = KVOnlineRequests::Offered();
  if (online == nullptr) return 0;
  CKVAccountList* dataSet = DataSet();
  int count = 0;
  if (dataSet != nullptr) dataSet->GetAccountCount(&count);
  CKVTxnList downloaded;  // holds the run's new transactions; they stay in their accounts
  const KVOnlineRequests::RunOutcome run = online->DownloadAllStatements(Instance(), Window(), dataSet, downloaded);

  FillRows();
  list_.SetRowCount(rowCount_);
  if (IsWindow(Window())) InvalidateRect(Window(), nullptr, TRUE);
  if (!run.completed) return 0;

  if (run.onlineAccounts == 0) {
    KVUserMessage::Inform(Window(), kNoOnlineAccountsTextId);
  } else {
    UINT captionId = 0;
    std::u16string text = SummaryText(downloaded.GetCount(), run.onlineAccounts, &captionId);
    text += BankNotes(*online, *dataSet, count);
    KVUserMessage::Show(Window(), text, MB_ICONINFORMATION, captionId);
  }
  return 1;
}
