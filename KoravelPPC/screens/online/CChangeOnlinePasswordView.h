// The change of the password the account's bank admits online requests
// with: old, new and confirmed password, the bank's rules checked, the
// change sent under the progress window.
#pragma once

#include <memory>

#include "finlet/PasswordCriteria.h"
#include "platform/win32.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"
#include "screens/online/ReviewViewsResources.h"

class CChangeOnlinePasswordView : public KVView<CChangeOnlinePasswordView> {
 public:
  static constexpr KVViewSpec kSpec{kChangeOnlinePasswordClassName, kChangeOnlinePasswordMenuId,
                                    kChangeOnlinePasswordTitleId, KVSeparator::kAt20Or32};

  // The argument is the bank's PasswordCriteria made with new, or 0; the
  // view frees it.
  HWND Create(HINSTANCE instance, LPARAM argument);

  // Done: 0 changed (the user was told), 1 refused or failed.
  int ChangePassword();

  HWND GetOldEdit() const { return oldEdit_; }
  HWND GetNewEdit() const { return newEdit_; }
  HWND GetConfirmEdit() const { return confirmEdit_; }
  HWND GetIntro() const { return intro_; }
  HWND GetNote() const { return note_; }

 private:
  friend class KVViewSingleton<CChangeOnlinePasswordView>;
  friend class KVView<CChangeOnlinePasswordView>;
  CChangeOnlinePasswordView() = default;

  void CreateControls();
  // The controls' places for the client area; the content's height.
  int PlaceControls(const RECT& client, int introLineHeight);
  int WrappedHeight(HWND label, int width, int lineHeight) const;
  int Send(const char* oldPassword, const char* newPassword, bool& stored);
  // Why a new saved password is not on disk.
  static UINT NotStoredTextId();
  void WipeEdits();

  void OnLayout(const RECT& client, bool);
  void OnMenuCommand(UINT id);
  void OnDestroy();

  KVForm form_;
  std::unique_ptr<PasswordCriteria> criteria_;
  HWND intro_ = nullptr;
  HWND labels_[3] = {};
  HWND oldEdit_ = nullptr;
  HWND newEdit_ = nullptr;
  HWND confirmEdit_ = nullptr;
  HWND note_ = nullptr;
};
