// The modal password prompt over a running, locked program. It ends only
// once the password has been verified; the sync messages it leaves to the
// controller window, which the dialog's modal loop keeps serving. It is the
// lock check's prompt.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"
#include "screens/lists/KVUnlockPrompt.h"

inline constexpr int kUnlockEditId = KVUnlockPrompt::kEditId;

class CUnlockDlg : public KVView<CUnlockDlg> {
 public:
  static constexpr KVViewSpec kSpec{nullptr, kUnlockMenuId, kUnlockTitleStringId, KVSeparator::kAt20Or32};

  // The lock check's prompt: the dialog's result.
  static int ShowPrompt(HINSTANCE instance, HWND owner);

  // 0 after a verified password, -1 when the dialog could not be shown.
  INT_PTR DoModal(HINSTANCE instance, HWND owner);
  // 0 = verified, 1 = refused.
  int CheckPassword();

  HWND GetPasswordEdit() const { return prompt_.Edit(); }

 private:
  friend class KVViewSingleton<CUnlockDlg>;
  friend class KVView<CUnlockDlg>;
  CUnlockDlg() = default;

  BOOL OnInitDialog();
  void OnActivate(bool active);
  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);
  bool OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void OnDestroy() { prompt_.Forget(); }

  KVForm form_;
  KVUnlockPrompt prompt_;
  HWND owner_ = nullptr;
  HBITMAP picture_ = nullptr;
};
