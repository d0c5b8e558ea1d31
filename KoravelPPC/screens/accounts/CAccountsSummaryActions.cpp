// The home view's actions beyond navigation: Lock now, Exit, and the notice
// and the two questions given once per run when the home view is shown.
#include <string>
#include <vector>

#include "model/CKVAccountList.h"
#include "model/CKVImportAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/CScheduledList.h"
#include "model/DateUtils.h"
#include "platform/registry.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/accounts/CAccountsSummaryView.h"
#include "shell/CKVMainController.h"
#include "shell/KVBusyCursor.h"
#include "shell/KVLockCheck.h"
#include "shell/KVMessages.h"
#include "shell/KVStorageMessage.h"

namespace {

constexpr UINT kScheduledDueQuestionId = 10766;
constexpr UINT kPendingImportsQuestionId = 10768;
constexpr UINT kUnreadableAccountsTextId = 10769;
constexpr UINT kSaveMarkerSetAsideTextId = 10830;
constexpr DWORD kReminderResumed = 1;

KVRunState& RunState() { return CKVMainController::GetInstance().GetRunState(); }

}  // namespace

// The data folder's files by name, the import folder's by path.
std::vector<std::string> CAccountsSummaryView::UnreadableFiles() {
  std::vector<std::string> files;
  if (CKVAccountList* dataSet = DataSet()) files = dataSet->GetUnreadableFiles();
  if (CKVImportAccountList* imports = CKVModel::GetInstance().GetImportAccountList())
    for (const std::string& name : imports->GetUnreadableFiles()) files.push_back(imports->GetImportFolder() + name);
  return files;
}

void CAccountsSummaryView::ReportUnreadableAccounts() {
  if (CKVAccountList* dataSet = DataSet(); dataSet != nullptr && dataSet->WasSaveMarkerSetAside()) {
    dataSet->ForgetSaveMarkerSetAside();
    KVUserMessage::Show(Window(), KVUserMessage::LoadText(kSaveMarkerSetAsideTextId), MB_OK | MB_ICONEXCLAMATION);
  }
  const std::vector<std::string> files = UnreadableFiles();
  if (files.empty() || files == RunState().unreadableNamed) return;
  RunState().unreadableNamed = files;
  std::u16string names;
  for (const std::string& name : files)
    names += (names.empty() ? u"" : u"\n") + platform::Ansi1252ToUtf16(name);
  const std::u16string text = KVUserMessage::Format(KVUserMessage::LoadText(kUnreadableAccountsTextId), {names});
  KVUserMessage::Show(Window(), text, MB_OK | MB_ICONEXCLAMATION);
}

int CAccountsSummaryView::PromptScheduledDue() {
  if (RunState().scheduledDueAsked) return 0;
  RunState().scheduledDueAsked = true;
  CKVAccountList* dataSet = DataSet();
  CScheduledList* scheduled = nullptr;
  if (dataSet == nullptr || dataSet->GetScheduledList(&scheduled) != 0 || scheduled == nullptr)
    return 0;
  if (scheduled->IsAnyDue() != 1) return 0;
  if (!KVUserMessage::Ask(Window(), kScheduledDueQuestionId)) return 0;
  kv::Navigate(kHomeUpcomingCommand);
  return 1;
}

int CAccountsSummaryView::PromptPendingImports() {
  if (RunState().pendingImportsAsked) return 0;
  RunState().pendingImportsAsked = true;
  CKVAccountList* imports = CKVModel::GetInstance().GetImportAccountList();
  int count = 0;
  if (imports == nullptr || imports->GetAccountCount(&count) != 0 || count < 1) return 0;
  if (KVUserMessage::Ask(Window(), kPendingImportsQuestionId))
    kv::Navigate(kImportAccountsEvent);
  return 0;
}

void CAccountsSummaryView::LockNow() {
  CKVModel& model = CKVModel::GetInstance();
  if (model.GetPasswordState() != CKVModel::kPasswordSet) {
    KVUserMessage::Inform(Window(), kNeedPasswordTextId);
    return;
  }
  KVLockCheck::Lock(Instance(), CKVMainController::GetInstance().GetCurrentViewWindow());
}

// The data set stays until the program's exit sequence frees it: the Back
// posted here is handled after this command and may re-create a view,
// which must still find its data.
void CAccountsSummaryView::Exit() {
  CKVModel& model = CKVModel::GetInstance();
  KVBusyCursor::Show();
  // The program's end frees the data saved here without saving them again.
  const int saved = model.SaveBeforeClose();
  KVBusyCursor::Hide();
  // The program stays with the data in memory until they can be written.
  if (saved != 0) {
    KVUserMessage::Refuse(Window(), KVStorageMessage::TextId(kDataNotSavedTextId));
    return;
  }
  {
    // The end's settings in one commit.
    platform::RegistryBatch batch;
    if (CKVPreferences* settings = KVSettingsRecords::Current())
      settings->SetLockSecurityTime(GetToday(0));
    kv::Back(0);
    model.SetReminderStatus(kReminderResumed);
  }
  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(kStartReminderName), 0, 0);
  bar_.Free();
  PostQuitMessage(0);
}
