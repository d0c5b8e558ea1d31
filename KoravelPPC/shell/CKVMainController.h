// The navigation core: the hidden controller window that receives the
// views' navigation messages, the back stack and the creation and deletion
// of views by id.
#pragma once

#include <optional>

#include "platform/win32.h"
#include "shell/KVBackStack.h"
#include "shell/KVNavigationTable.h"
#include "shell/KVRunState.h"

class CKVUIHelper;

inline constexpr char16_t kControllerClassName[] = u"KVMainController";

class CKVMainController {
 public:
  static CKVMainController& GetInstance();

  // Registers the class, creates the hidden window, Init and the start
  // view; 0 on success, 1 when the class or the window cannot be made.
  int Create(HINSTANCE instance, int startArgument);
  void Init();
  // The reminder when one is due, else as OpenProgram.
  void ChooseStartView(HINSTANCE instance);
  // The unlock view when a password is set, else the data and home.
  void OpenProgram();
  // Loads the data set under the busy cursor and tells the user over
  // `owner` when some of it could not be read; Init's result. With
  // `firstSaveInBackground`, FinishFirstSave ends the first start's save.
  int LoadData(HWND owner, bool firstSaveInBackground = false);
  // Destroys the window and unregisters the class; the stack is cleared.
  void Destroy();

  HWND GetWindow() const { return window_; }
  HWND GetCurrentViewWindow() const { return currentViewWindow_; }
  ViewId GetCurrentViewId() const { return currentViewId_; }
  // Forgets the current view (after it was deleted).
  void ClearCurrentViewId() {
    currentViewId_ = kNoView;
    currentViewWindow_ = nullptr;
  }
  HINSTANCE GetInstanceHandle() const { return instance_; }
  // What the views did once in this run; Create starts a new one.
  KVRunState& GetRunState() { return runState_; }
  void ResetRunState() { runState_ = KVRunState{}; }

  static ViewId FindTransition(ViewId from, NavEvent event);
  int PushView(const BackStackEntry* entry) { return backStack_.Push(entry); }
  int PopView(BackStackEntry* out) { return backStack_.Pop(out); }
  void ClearBackStack() { backStack_.Clear(); }
  std::size_t GetBackStackDepth() const { return backStack_.Depth(); }

  HWND CreateView(ViewId id, LPARAM argument);
  void DeleteView(ViewId id);
  void SaveViewState(ViewId id);
  void RestoreViewState(ViewId id);
  void ShowContextHelp();

  static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  CKVMainController() = default;
  ~CKVMainController();

  void OnNavigate(NavEvent event, LPARAM argument);
  // The start's last step, once, when the view OpenProgram asked for is
  // made (or could not be): hands the start's settings to a commit of
  // their own (a failure of it is posted back:
  // WM_APP_START_SETTINGS_UNDONE) and watches the save LoadData left
  // running. Before anything waits for the user.
  void FinishStart();
  // The view takes input while the first start's save runs; until it has
  // ended the program is not idle, and its failure is posted back
  // (WM_APP_FIRST_SAVE_FAILED) to TellFirstSaveFailure.
  void WatchFirstSave();
  // Tells the user over the current view when the first start's save failed.
  void TellFirstSaveFailure();
  // Ends the start's batch at once (nothing runs beside its commit).
  void EndStartSettings();
  // The start's settings, undone with their batch's failed commit, written
  // again: the profile and its defaults, the account key and the
  // reminder's values.
  void WriteStartSettingsAgain();
  void ShowDataNotRead(HWND owner);
  void OnBack(LPARAM argument);
  // The start without the unlock view: the unlock dialog, then the data
  // and home; the program ends when the dialog cannot be shown.
  void UnlockWithDialog();
  void FreeCurrentBlock();

  HINSTANCE instance_ = nullptr;
  HWND window_ = nullptr;
  ViewId currentViewId_ = kNoView;
  KVBackStack backStack_;
  HWND currentViewWindow_ = nullptr;
  void* currentBlock_ = nullptr;
  UINT contextHelpMessage_ = 0;
  LPARAM argument_ = 0;
  KVRunState runState_;
  std::optional<platform::RegistryBatch> startBatch_;
  // OpenProgram loaded the data and asked for the home view: FinishStart
  // has yet to run.
  bool startViewPending_ = false;
};
