#include "shell/KVProgram.h"

#include <atomic>
#include <exception>
#include <string>

#include "model/CKVModel.h"
#include "resources/ProgramResources.h"
#include "shell/CKVMainController.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVBusyCursor.h"
#include "shell/KVCloseRequest.h"
#include "shell/KVLockCheck.h"
#include "shell/KVMessages.h"
#include "shell/KVSyncHandler.h"
#include "shell/KVTempLeftovers.h"

namespace {

constexpr char16_t kSettingsKey[] = u"Software\\Quillon\\Koravel HandHeld\\";
constexpr char16_t kInstallDirValue[] = u"KoravelInstallDir";
constexpr char16_t kReminderFile[] = u"\\KoravelReminder.exe";
constexpr std::size_t kMaxPath = 260;

HANDLE g_instanceMutex = nullptr;
std::atomic<DWORD> g_loopThread{0};

// The model's messages, busy cursor and colours through the UI helper.
class ShellModelHost : public CKVModelHost {
 public:
  int ShowMessage(UINT textId, UINT captionId, UINT flags) override {
    return CKVUIHelper::GetInstance().ShowMessage(nullptr, static_cast<int>(textId), flags,
                                                  captionId, nullptr)
               ? IDOK
               : IDCANCEL;
  }
  int ShowText(const char16_t* text, const char16_t* caption, UINT flags) override {
    const bool busy = KVBusyCursor::IsShown();
    KVBusyCursor::Hide();
    const int answer = MessageBoxW(nullptr, text, caption, flags);
    if (busy) KVBusyCursor::Show();
    return answer;
  }
  void SetBusy(bool busy) override {
    if (busy) KVBusyCursor::Show();
    else KVBusyCursor::Hide();
  }
  COLORREF GetSystemColor(int index) override { return GetSysColor(index); }
};

ShellModelHost g_modelHost;

bool IsClassNamed(HWND window, const char16_t* name) {
  WCHAR className[33] = {};
  GetClassNameW(window, className, 32);
  return lstrcmpiW(className, name) == 0;
}

// Step of the loop that reloads the data once the current view is active
// after a sync ended.
void ReloadWhenActive(HINSTANCE instance) {
  CKVModel& model = CKVModel::GetInstance();
  HWND view = CKVMainController::GetInstance().GetCurrentViewWindow();
  if (view == nullptr || GetActiveWindow() != view || !model.IsReloadPending() ||
      model.IsReloading())
    return;
  model.SetReloading(1);
  KVSyncHandler::ShowRefreshScreen(instance);
  KVBusyCursor::Show();
  try {
    KVProgram::ReloadAfterSync(instance);
  } catch (const std::exception&) {
    // The model has shown what failed; no view is created, and the sync
    // refresh view's OK ends the program.
  }
  model.SetReloadPending(0);
  model.SetReloading(0);
  KVBusyCursor::Hide();
}

}  // namespace

int KVProgram::CheckRunningInstance() {
  KVMessages::Get().runningInstanceFound = RegisterWindowMessageW(kRunningInstanceFoundName);
  g_instanceMutex = CreateMutexW(nullptr, TRUE, kMainMutexName);
  if (g_instanceMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    PostMessageW(HWND_BROADCAST, KVMessages::Get().runningInstanceFound, 0, 0);
    return 1;
  }
  return 0;
}

void KVProgram::ReleaseInstanceMutex() {
  if (g_instanceMutex == nullptr) return;
  ReleaseMutex(g_instanceMutex);
  CloseHandle(g_instanceMutex);
  g_instanceMutex = nullptr;
}

void KVProgram::LaunchReminder() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, 0, &key) != ERROR_SUCCESS) return;
  WCHAR folder[kMaxPath] = {};
  DWORD type = 0;
  DWORD bytes = sizeof folder - sizeof(WCHAR);
  LONG result = RegQueryValueExW(key, kInstallDirValue, nullptr, &type,
                                 reinterpret_cast<LPBYTE>(folder), &bytes);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return;
  std::u16string path = std::u16string(folder) + kReminderFile;
  if (path.size() > kMaxPath - 1) return;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = u"open";
  info.lpFile = path.c_str();
  info.lpParameters = u"";
  info.lpDirectory = u"";
  info.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExW(&info) && info.hProcess != nullptr) CloseHandle(info.hProcess);
}

int KVProgram::RouteArrowKeyToParent(MSG* message) {
  if (message->message != WM_KEYDOWN || (message->wParam != VK_UP && message->wParam != VK_DOWN))
    return 0;
  HWND parent = message->hwnd ? GetParent(message->hwnd) : nullptr;
  if (parent == nullptr || IsClassNamed(message->hwnd, u"SysListView32")) return 0;
  message->hwnd = parent;
  DispatchMessageW(message);
  return 1;
}

int KVProgram::ReloadAfterSync(HINSTANCE) {
  CKVMainController& controller = CKVMainController::GetInstance();
  controller.DeleteView(controller.GetCurrentViewId());
  controller.ClearBackStack();
  // The view is gone whatever the reload brings.
  controller.ClearCurrentViewId();
  KVBusyCursor::Show();
  if (int result = CKVModel::GetInstance().Reinit(); result != 0) return result;
  PostMessageW(controller.GetWindow(), WM_APP_NAVIGATE, kNavHome, 0);
  return 0;
}

bool KVProgram::HandleLoopMessage(HINSTANCE instance, MSG& message) {
  const KVMessages& messages = KVMessages::Get();
  CKVMainController& controller = CKVMainController::GetInstance();
  TranslateMessage(&message);
  if (message.message == WM_CLOSE) return false;
  if (RouteArrowKeyToParent(&message)) return true;
  if (message.message != 0 && message.message == messages.runningInstanceFound) {
    // One lock check per second start: the copy for the controller.
    if (message.hwnd == controller.GetWindow()) KVLockCheck::OnRunningInstanceFound(instance);
    return true;
  }
  ReloadWhenActive(instance);
  DispatchMessageW(&message);
  if (message.message == WM_HELP)
    PostMessageW(controller.GetWindow(), RegisterWindowMessageW(kContextHelpName), 0, 0);
  if (message.message == WM_KEYDOWN && message.hwnd != nullptr) {
    if (HWND parent = GetParent(message.hwnd)) {
      message.hwnd = parent;
      DispatchMessageW(&message);
    }
  }
  return true;
}

int KVProgram::RunMessageLoop(HINSTANCE instance) {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0)
    if (!HandleLoopMessage(instance, message)) break;
  return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 0;
}

int KVProgram::ExitSequence() {
  CKVMainController& controller = CKVMainController::GetInstance();
  // The views go first: they may point into the data set.
  controller.Destroy();
  KVSyncHandler::RemoveRefreshScreen();
  KVBusyCursor::Show();
  const int saved = CKVModel::GetInstance().CloseData();
  KVBusyCursor::Hide();
  KVSyncHandler::CloseSyncEvent();
  ReleaseInstanceMutex();
  g_loopThread = 0;
  return saved;
}

// A quit, unlike a close, also ends any modal loop running at the time (a
// message box, the unlock dialog): each ends and passes the quit on, so the
// main loop still reaches the exit sequence.
void KVProgram::RequestClose() {
  KVCloseRequest::Set();
  DWORD thread = g_loopThread;
  if (thread != 0) PostThreadMessageW(thread, WM_QUIT, 0, 0);
}

int KVProgram::KoravelMain(HINSTANCE instance) {
  KVCloseRequest::Clear();
  g_loopThread = GetCurrentThreadId();
  koravel::RegisterProgramResources();
  KVMessages::Register();
  CKVModel::GetInstance().SetHost(&g_modelHost);
  // Another program holding the settings shows the busy cursor, at the
  // start as later.
  platform::SetRegistryWaitObserver(&KVBusyCursor::ShowWhileRegistryWaits);
  if (CheckRunningInstance()) {
    ReleaseInstanceMutex();
    return 0;
  }
  // No other run can be using them now.
  KVTempLeftovers::RemoveOwn();
  if (CKVMainController::GetInstance().Create(instance, 0) != 0) {
    ReleaseInstanceMutex();
    return 0;
  }
  LaunchReminder();
  const int quitCode = RunMessageLoop(instance);
  // Data that could not be written at the end make the exit a failure.
  const int saved = ExitSequence();
  return quitCode != 0 ? quitCode : (saved != 0 ? 1 : 0);
}
