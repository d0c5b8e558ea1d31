// The lock delay: how long after the last unlock or return a new start of
// the program asks for the password again. OK stores the choice and a new
// deadline counted from now.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"

inline constexpr char16_t kSecurityOptionsClassName[] = u"SecurityOptions";
inline constexpr int kLockDelayComboId = 1;
inline constexpr int kLockDelayChoices = 9;

class CSecurityOptionsView : public KVView<CSecurityOptionsView> {
 public:
  static constexpr KVViewSpec kSpec{kSecurityOptionsClassName, kSecurityOptionsMenuId,
                                    kSecurityOptionsTitleId, KVSeparator::kAt20Or32};

  HWND Create(HINSTANCE instance);
  // The stored choice selected; none for a value outside the choices.
  void LoadSelection();
  // OK: the selection as "LockTime", the deadline from now, then back.
  void SaveSelection();

  HWND GetCombo() const { return combo_; }
  int GetSelectedIndex() const { return selectedIndex_; }

 private:
  friend class KVViewSingleton<CSecurityOptionsView>;
  friend class KVView<CSecurityOptionsView>;
  CSecurityOptionsView() = default;

  bool CreateControls();
  void LayOut();
  void OnLayout(const RECT&, bool) { LayOut(); }
  void OnMenuCommand(UINT id);
  void OnDestroy() { label_ = combo_ = nullptr; }

  KVForm form_;
  HWND label_ = nullptr;
  HWND combo_ = nullptr;
  int selectedIndex_ = -1;
};
