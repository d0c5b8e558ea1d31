#include "shell/KVSyncHandler.h"

#include "model/CKVModel.h"
#include "resources/KoravelIds.h"
#include "shell/CKVMainController.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"
#include "shell/KVStorageMessage.h"

namespace {

HANDLE g_syncEvent = nullptr;
bool g_syncRunning = false;
KVSyncHandler::RefreshScreen g_refreshScreen;

}  // namespace

void KVSyncHandler::SetRefreshScreen(RefreshScreen screen) { g_refreshScreen = screen; }

HWND KVSyncHandler::ShowRefreshScreen(HINSTANCE instance) {
  HWND window = g_refreshScreen.show != nullptr ? g_refreshScreen.show(instance) : nullptr;
  if (window != nullptr) SetForegroundWindow(window);
  return window;
}

void KVSyncHandler::RemoveRefreshScreen() {
  if (g_refreshScreen.remove != nullptr) g_refreshScreen.remove();
}

void KVSyncHandler::CloseSyncEvent() {
  if (g_syncEvent != nullptr) CloseHandle(g_syncEvent);
  g_syncEvent = nullptr;
  g_syncRunning = false;
}

void KVSyncHandler::OnSyncStart() {
  CloseSyncEvent();
  g_syncEvent = CreateEventW(nullptr, FALSE, FALSE, kSyncEventName);
  CKVModel& model = CKVModel::GetInstance();
  // Files that could not be saved must not be synchronised and reloaded:
  // the sync gets no answer (the hook library gives up) and the data stay
  // in memory for the next save.
  if (model.IsInitialized() && model.SaveData() != 0) {
    CKVUIHelper::GetInstance().ShowMessage(nullptr, KVStorageMessage::TextId(kSyncNotSavedTextId),
                                           MB_ICONEXCLAMATION | MB_OK, kProductNameStringId, nullptr);
    return;
  }
  g_syncRunning = true;
  if (g_syncEvent != nullptr) EventModify(g_syncEvent, EVENT_SET);
}

void KVSyncHandler::OnSyncEnd() {
  // An end without a served start would reload from disk and drop the
  // changes made since the last save.
  if (!g_syncRunning) return;
  g_syncRunning = false;
  CKVModel& model = CKVModel::GetInstance();
  if (model.IsInitialized()) model.SetReloadPending(1);
  CloseSyncEvent();
  // The loop reloads between messages; this end may be the last one for a
  // while, so one more wakes it.
  if (HWND controller = CKVMainController::GetInstance().GetWindow()) PostMessageW(controller, WM_NULL, 0, 0);
}

int KVSyncHandler::HandleSyncMessage(UINT message) {
  const KVMessages& m = KVMessages::Get();
  if (message == 0) return 1;
  if (message == m.syncStart) OnSyncStart();
  else if (message == m.syncEnd) OnSyncEnd();
  return 1;
}

bool KVSyncHandler::IsSyncRunning() { return g_syncRunning; }
