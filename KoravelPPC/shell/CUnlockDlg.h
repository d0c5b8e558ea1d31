// The modal password prompt over a running, locked program. It ends only
// once the password has been verified; the sync messages it leaves to the
// controller window, which the dialog's modal loop keeps serving.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "shell/KVUnlockPrompt.h"

inline constexpr int kUnlockEditId = KVUnlockPrompt::kEditId;

class CUnlockDlg {
 public:
  static CUnlockDlg& GetInstance();
  // The lock check's prompt.
  static int ShowPrompt(HINSTANCE instance, HWND owner);

  // 0 after a verified password, -1 when the dialog could not be shown.
  INT_PTR DoModal(HINSTANCE instance, HWND owner);
  static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  // 0 = verified, 1 = refused.
  int CheckPassword();

  HWND GetPasswordEdit() const { return prompt_.Edit(); }

 private:
  CUnlockDlg() = default;

  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  BOOL OnInitDialog(HWND dialog);
  void OnActivate(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  void OnSettingChange(WPARAM wParam, LPARAM lParam);
  void OnCommand(WORD id);
  void OnVerticalScroll(int request, int position);
  void OnRunningInstanceFound();
  void OnDestroy();

  void ReadDpi();
  void CreateControls(int width);
  void LayoutControls(int width) { contentHeight_ = prompt_.Layout(width); }
  void UpdateScrollRange();

  HWND dialog_ = nullptr;
  HWND menuBar_ = nullptr;
  KVUnlockPrompt prompt_;
  HINSTANCE instance_ = nullptr;
  HWND owner_ = nullptr;
  DWORD dpiY_ = 96;
  DWORD dpiX_ = 96;
  HBITMAP picture_ = nullptr;
  int scrollMaximum_ = 0;
  int scrollPosition_ = 0;
  int contentHeight_ = 0;
  SHACTIVATEINFO activation_{};
};
