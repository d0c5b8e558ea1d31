// The online password prompt: a modal full-screen dialog with two caption
// lines naming the account, an instruction and a password field. The typed
// password goes to the caller's buffer for one request; nothing is kept.
#pragma once

#include <optional>
#include <string>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"

// Both caption lines carry this id.
inline constexpr int kPasswordCaptionId = 11;
inline constexpr int kPasswordEditId = 12;
// Bytes of the caller's result buffer.
inline constexpr int kPasswordBufferBytes = 100;
// Characters read from the password field.
inline constexpr int kPasswordMaxChars = 98;

class CPasswordPromptDlg : public KVView<CPasswordPromptDlg> {
 public:
  static constexpr KVViewSpec kSpec{nullptr, kPasswordPromptMenuId, kOnlinePasswordTitleStringId,
                                    KVSeparator::kAt20Or32};

  // The caption lines of the next prompt (the bank or institution, the
  // account number or customer id). A null text leaves the line as it is.
  // Both lines are cleared when a prompt ends, so the next caller starts
  // from none. Both return 1.
  int SetLabel1(const char* text);
  int SetLabel2(const char* text);

  // Runs the prompt over `owner`. 10667 after Done with a non-empty
  // password, then in `result` (kPasswordBufferBytes bytes); 10668 after
  // Cancel (result emptied) or the back key (result untouched); -1 when the
  // dialog template cannot be had.
  INT_PTR DoModal(HINSTANCE instance, HWND owner, char* result);

  HWND GetDialog() const { return Window(); }

 private:
  friend class KVViewSingleton<CPasswordPromptDlg>;
  friend class KVView<CPasswordPromptDlg>;
  CPasswordPromptDlg() = default;

  BOOL OnInitDialog();
  void OnLayout(const RECT& area, bool inputPanelUp);
  void OnMenuCommand(UINT id);
  void OnDestroy();

  void CreateControls(int width);
  int TextHeight(const std::optional<std::u16string>& text, int width) const;
  void OnDone();
  void EndWith(INT_PTR result);

  KVForm form_;
  HWND instructionLabel_ = nullptr;
  HWND passwordEdit_ = nullptr;
  HWND caption1_ = nullptr;
  HWND caption2_ = nullptr;
  char* result_ = nullptr;
  std::optional<std::string> caption1Text_;
  std::optional<std::string> caption2Text_;
  // Heights fixed when the dialog opens, used again by later layouts.
  int caption1Height_ = 0;
  int caption2Height_ = 0;
  int instructionHeight_ = 0;
};
