// The application password: view 8 sets, changes or removes it (the old
// one first when one is set); view 68 asks for it at start-up and loads
// the data only once it was verified.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"
#include "screens/lists/KVUnlockPrompt.h"

inline constexpr char16_t kSetPasswordClassName[] = u"SetPassword";
inline constexpr int kOldPasswordEditId = 100;
inline constexpr int kPasswordEditId = KVUnlockPrompt::kEditId;

class CSetPasswordView : public KVView<CSetPasswordView> {
 public:
  static constexpr KVViewSpec kSpec{kSetPasswordClassName, kSetPasswordMenuId, kSetPasswordTitleId,
                                    KVSeparator::kAt20Or32};

  HWND Create(HINSTANCE instance, ViewId id, LPARAM argument);

  // Empty (no password) or at least two characters, not all the same.
  static bool IsValidPassword(const char* text);
  // Done of either mode: 0 accepted, 1 refused (the user was told why).
  int ApplyPassword();

  bool IsUnlockMode() const { return unlock_; }
  HWND GetOldEdit() const { return oldEdit_; }
  HWND GetNewEdit() const { return newEdit_; }
  HWND GetConfirmEdit() const { return confirmEdit_; }
  HWND GetPasswordEdit() const { return prompt_.Edit(); }

 private:
  friend class KVViewSingleton<CSetPasswordView>;
  friend class KVView<CSetPasswordView>;
  CSetPasswordView() = default;

  UINT TitleId() const { return unlock_ ? kUnlockViewTitleId : kSetPasswordTitleId; }
  bool CreateSetControls();
  bool CreateUnlockControls();
  HWND AddLabel(UINT textId);
  void LayOut(bool again);
  int LayOutSetControls(int width, int height, bool again);
  void FocusFirst();
  int ChangePassword();
  int Unlock();
  int Refuse(UINT textId);

  void OnDestroy();
  void OnLayout(const RECT&, bool) { LayOut(true); }
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);
  void OnActivate(bool active);

  KVForm form_;
  KVUnlockPrompt prompt_;
  HWND oldLabel_ = nullptr;
  HWND oldEdit_ = nullptr;
  HWND newLabel_ = nullptr;
  HWND newEdit_ = nullptr;
  HWND confirmLabel_ = nullptr;
  HWND confirmEdit_ = nullptr;
  HBITMAP picture_ = nullptr;
  bool unlock_ = false;
};
