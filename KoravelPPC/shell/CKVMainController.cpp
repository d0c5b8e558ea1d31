#include "shell/CKVMainController.h"

#include <atomic>
#include <memory>
#include <string>

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/KVStrings.h"
#include "platform/background_work.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVBusyCursor.h"
#include "shell/KVHelpTopics.h"
#include "shell/KVLockCheck.h"
#include "shell/KVMessages.h"
#include "shell/KVStorageMessage.h"
#include "shell/KVSyncHandler.h"

namespace {

// The controller window, for the commits of the start's settings and of
// the first start's save, which run on threads of their own.
std::atomic<HWND> g_controllerWindow{nullptr};

void TellStartSettingsUndone(LONG result) {
  if (result != ERROR_SUCCESS) PostMessageW(g_controllerWindow.load(), WM_APP_START_SETTINGS_UNDONE, 0, 0);
}

bool ReminderProgramRuns() {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kReminderMutexName);
  if (mutex == nullptr) return false;
  CloseHandle(mutex);
  return true;
}

}  // namespace

CKVMainController& CKVMainController::GetInstance() {
  static CKVMainController controller;
  return controller;
}

CKVMainController::~CKVMainController() {
  FreeCurrentBlock();
}

int CKVMainController::Create(HINSTANCE instance, int startArgument) {
  instance_ = instance;
  ResetRunState();
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &CKVMainController::WndProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
  windowClass.lpszClassName = kControllerClassName;
  if (RegisterClassW(&windowClass) == 0) return 1;
  window_ = CreateWindowExW(0, kControllerClassName, nullptr, 0, 0, 0, 0, 0, nullptr, nullptr,
                            instance, nullptr);
  if (window_ == nullptr) {
    UnregisterClassW(kControllerClassName, instance);
    return 1;
  }
  Init();
  if (startArgument == 0) ChooseStartView(instance);
  return 0;
}

void CKVMainController::Init() {
  startViewPending_ = false;
  backStack_.Clear();
  currentViewId_ = kNoView;
  currentViewWindow_ = nullptr;
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  helper.Init(instance_);
  helper.SetInstance(instance_);
  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(kStopReminderName), 0, 0);
}

// The start, once a run, in the order it runs: ChooseStartView opens the
// settings under the start's batch and shows the reminder when one is due
// (its Go To comes back to OpenProgram); OpenProgram asks for the unlock
// view, or loads the data (LoadData) and asks for the home view; the loop
// makes that view (CreateView), and FinishStart ends the batch and watches
// the first start's save. The routes to another view end the batch at
// once (EndStartSettings) and load nothing: they have no last step.
void CKVMainController::ChooseStartView(HINSTANCE instance) {
  CKVModel& model = CKVModel::GetInstance();
  SetStringsInstance(instance);
  // The settings the start writes, up to its first view, in one commit;
  // ended before anything waits for the user: until then other programs'
  // registry writes wait.
  startBatch_.emplace();
  if (model.OpenSettings() == CKVModel::kSettingsUnreadable) {
    EndStartSettings();
    // Whether a password guards the data is not known: they stay shut.
    CKVUIHelper::GetInstance().ShowMessage(nullptr, KVStorageMessage::TextId(kSettingsUnreadableTextId),
                                           MB_ICONSTOP | MB_OK, kProductNameStringId, nullptr);
    PostQuitMessage(1);
    return;
  }
  model.SetStarted();
  // The reminder program, when it runs, shows its own notice. Before the
  // data: loading them takes the reminder back.
  if (model.IsReminderDue() && !ReminderProgramRuns()) {
    EndStartSettings();
    PostMessageW(window_, WM_APP_NAVIGATE, kNavReminder, 0);
    return;
  }
  OpenProgram();
}

void CKVMainController::OpenProgram() {
  CKVModel& model = CKVModel::GetInstance();
  if (model.GetPasswordState() == CKVModel::kPasswordSet) {
    // The data are loaded by the unlock view once the password keys the
    // cipher that deciphers the account files.
    EndStartSettings();
    PostMessageW(window_, WM_APP_NAVIGATE, kNavStartWithPassword, 1);
    return;
  }
  // The first start's default accounts are committed while the home view is made.
  LoadData(nullptr, true);
  startViewPending_ = true;
  PostMessageW(window_, WM_APP_NAVIGATE, kNavHome, 0);
}

int CKVMainController::LoadData(HWND owner, bool firstSaveInBackground) {
  KVBusyCursor::Show();
  const int result = CKVModel::GetInstance().Init(firstSaveInBackground);
  KVBusyCursor::Hide();
  if (result != 0) ShowDataNotRead(owner);
  return result;
}

void CKVMainController::FinishStart() {
  startViewPending_ = false;
  g_controllerWindow = window_;
  if (startBatch_) {
    // The view takes input while the start's settings are committed.
    const LONG ended = startBatch_->EndInBackground(&TellStartSettingsUndone);
    startBatch_.reset();
    if (ended != ERROR_SUCCESS) WriteStartSettingsAgain();
  }
  WatchFirstSave();
}

void CKVMainController::WatchFirstSave() {
  // Held until the save has ended, a failure posted first: until then the
  // program is not idle.
  auto running = std::make_shared<platform::BackgroundWork>();
  const bool watched = CKVModel::TellWhenFirstSaveEnds([running](bool saved) mutable {
    if (!saved) PostMessageW(g_controllerWindow.load(), WM_APP_FIRST_SAVE_FAILED, 0, 0);
    running.reset();
  });
  // A box waits for the user: the program is idle under it.
  running.reset();
  if (!watched) TellFirstSaveFailure();
}

void CKVMainController::TellFirstSaveFailure() {
  if (!CKVModel::GetInstance().FinishFirstSave()) ShowDataNotRead(currentViewWindow_);
}

void CKVMainController::EndStartSettings() {
  if (!startBatch_) return;
  const LONG ended = startBatch_->End();
  startBatch_.reset();
  if (ended != ERROR_SUCCESS) WriteStartSettingsAgain();
}

// Each on its own, as any settings write: kept, or failed alone.
void CKVMainController::WriteStartSettingsAgain() {
  CKVModel& model = CKVModel::GetInstance();
  CKVPreferences* settings = model.GetSettings();
  if (settings == nullptr) return;
  settings->SetupProfile(nullptr, model.GetHost().GetSystemColor(CKVModelHost::kColorAppWorkspace));
  settings->OpenAccountKey(settings->GetLastActiveAccount());
  if (model.GetAccountList() == nullptr) return;
  model.UpdateNearestReminder();
  model.SetReminderStatus(0);
}

void CKVMainController::ShowDataNotRead(HWND owner) {
  EndStartSettings();
  CKVUIHelper::GetInstance().ShowMessage(owner, KVStorageMessage::TextId(kDataNotReadTextId),
                                         MB_ICONEXCLAMATION | MB_OK, kProductNameStringId, nullptr);
}

void CKVMainController::UnlockWithDialog() {
  if (!KVLockCheck::RunUnlockPrompt(instance_, nullptr)) {
    PostQuitMessage(0);
    return;
  }
  LoadData(nullptr);
  KVLockCheck::RenewDeadline();
  PostMessageW(window_, WM_APP_NAVIGATE, kNavHome, 0);
}

void CKVMainController::Destroy() {
  if (currentViewId_ != kNoView) DeleteView(currentViewId_);
  currentViewId_ = kNoView;
  currentViewWindow_ = nullptr;
  backStack_.Clear();
  FreeCurrentBlock();
  if (window_ != nullptr) {
    DestroyWindow(window_);
    window_ = nullptr;
    UnregisterClassW(kControllerClassName, instance_);
  }
}

ViewId CKVMainController::FindTransition(ViewId from, NavEvent event) {
  return KVNavigationTable::FindTransition(from, event);
}

HWND CKVMainController::CreateView(ViewId id, LPARAM argument) {
  currentViewId_ = id;
  KVBusyCursor::Show();
  const KVViewOps* ops = KVViewTable::Find(id);
  HWND window = nullptr;
  bool reportWithChartArgument = id == kReportView && argument != 0;
  if (ops != nullptr && !reportWithChartArgument) window = ops->create(instance_, id, argument);
  if (window != nullptr) {
    if (KVViewTable::BringsToForeground(id)) SetForegroundWindow(window);
    currentViewWindow_ = window;
    // What comes after the view is made may wait for the user (the home
    // view's questions): the start's settings must not be held meanwhile.
    if (startViewPending_) FinishStart();
    if (ops->afterCreate != nullptr) {
      ops->afterCreate(id, window);
    }
  }
  CKVUIHelper::HideInputPanel();
  return window;
}

void CKVMainController::DeleteView(ViewId id) {
  const KVViewOps* ops = KVViewTable::Find(id);
  if (ops != nullptr && ops->deleteInstance != nullptr) ops->deleteInstance(id);
  KVBusyCursor::Hide();
}

void CKVMainController::SaveViewState(ViewId id) {
  FreeCurrentBlock();
  std::size_t size = KVViewTable::StateBlockSize(id);
  const KVViewOps* ops = KVViewTable::Find(id);
  if (size == 0 || ops == nullptr) return;
  currentBlock_ = KVBackStack::AllocateBlock(size);
  if (currentBlock_ != nullptr && ops->saveState != nullptr) ops->saveState(id, currentBlock_);
}

void CKVMainController::RestoreViewState(ViewId id) {
  const KVViewOps* ops = KVViewTable::Find(id);
  if (currentBlock_ == nullptr || ops == nullptr || ops->restoreState == nullptr) return;
  if (KVViewTable::StateBlockSize(id) != 0) ops->restoreState(id, currentBlock_);
}

void CKVMainController::FreeCurrentBlock() {
  KVBackStack::FreeBlock(currentBlock_);
  currentBlock_ = nullptr;
}

void CKVMainController::OnNavigate(NavEvent event, LPARAM argument) {
  argument_ = argument;
  ViewId from = currentViewId_;
  ViewId to = FindTransition(from, event);
  if (to == kNoView) return;
  SaveViewState(from);
  bool pushed = false;
  if (currentBlock_ != nullptr) {
    BackStackEntry entry{from, event, currentBlock_};
    pushed = backStack_.Push(&entry) == 0;
    if (!pushed) FreeCurrentBlock();
    currentBlock_ = nullptr;  // the stack owns it now, or it is gone
  }
  HWND window = CreateView(to, argument);
  if (window == nullptr && (from == kNoView || from == kReminderView) && to == kUnlockView) {
    DeleteView(to);
    if (from != kNoView) DeleteView(from);
    currentViewId_ = kNoView;
    currentViewWindow_ = nullptr;
    UnlockWithDialog();
    return;
  }
  if (window == nullptr) {
    // The view left stays on screen and remains the current one; its entry
    // would otherwise bring it back over itself.
    currentViewId_ = from;
    if (pushed) {
      BackStackEntry undone;
      backStack_.Pop(&undone);
      KVBackStack::FreeBlock(undone.block);
    }
    KVBusyCursor::Hide();
    return;
  }
  currentViewWindow_ = window;
  DeleteView(from);
}

void CKVMainController::OnBack(LPARAM argument) {
  argument_ = argument;
  ViewId left = currentViewId_;
  BackStackEntry popped;
  if (backStack_.Pop(&popped) != 0) {
    DeleteView(left);
    currentViewId_ = kNoView;
    currentViewWindow_ = nullptr;
    if (argument != 1) PostQuitMessage(0);
    return;
  }
  HWND window = CreateView(popped.viewId, argument);
  if (window == nullptr) {
    // Keep the view on screen and the entry for a later Back.
    currentViewId_ = left;
    backStack_.Push(&popped);
    KVBusyCursor::Hide();
    return;
  }
  currentViewWindow_ = window;
  FreeCurrentBlock();
  currentBlock_ = popped.block;
  RestoreViewState(popped.viewId);
  DeleteView(left);
  FreeCurrentBlock();
}

void CKVMainController::ShowContextHelp() {
  std::u16string commandLine = KVHelpTopics::CommandLineFor(currentViewId_);
  if (commandLine.empty()) return;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(kHelpViewerName, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     nullptr, nullptr, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}



LRESULT CKVMainController::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CKVMainController& self = GetInstance();
  if (message == WM_CREATE) {
    self.contextHelpMessage_ = RegisterWindowMessageW(kContextHelpName);
  } else if (message == WM_APP_NAVIGATE) {
    self.OnNavigate(static_cast<NavEvent>(wParam), lParam);
    // The start's view could not be made: the start ends all the same.
    if (self.startViewPending_) self.FinishStart();
  } else if (message == WM_APP_BACK) {
    self.OnBack(lParam);
  } else if (message == WM_APP_START_SETTINGS_UNDONE) {
    self.WriteStartSettingsAgain();
  } else if (message == WM_APP_FIRST_SAVE_FAILED) {
    self.TellFirstSaveFailure();
  } else if (message != 0 && (message == KVMessages::Get().syncStart ||
                                message == KVMessages::Get().syncEnd)) {
    // Every broadcast copy for this window is served, whichever loop
    // dispatches it: the main loop, a message box or a dialog.
    KVSyncHandler::HandleSyncMessage(message);
  } else if (message != 0 && message == KVMessages::Get().runningInstanceFound) {
    if (!KVLockCheck::IsLocking()) KVLockCheck::OnRunningInstanceFound(self.instance_);
  } else if (message != 0 && message == self.contextHelpMessage_) {
    self.ShowContextHelp();
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
