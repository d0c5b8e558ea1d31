// The online password prompt: a modal full-screen dialog with two caption
// lines naming the account, an instruction and a password field. The typed
// password goes to the caller's buffer for one request; nothing is kept.
#pragma once

#include <optional>
#include <string>

#include "platform/win32.h"

// Both caption lines carry this id.
inline constexpr int kPasswordCaptionId = 11;
inline constexpr int kPasswordEditId = 12;
// Bytes of the caller's result buffer.
inline constexpr int kPasswordBufferBytes = 100;
// Characters read from the password field.
inline constexpr int kPasswordMaxChars = 98;

class CPasswordPromptDlg {
 public:
  // The prompt, made on first use and kept for the run; null without memory.
  static CPasswordPromptDlg* GetInstance();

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

  HWND GetDialog() const { return dialog_; }

  static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  CPasswordPromptDlg() = default;

  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  BOOL OnInitDialog(HWND dialog);
  void OnActivate(WPARAM wParam, LPARAM lParam);
  void OnSettingChange(WPARAM wParam, LPARAM lParam);
  void OnVerticalScroll(int request, int position);
  void OnPaint();
  void OnCommand(WORD id);
  void OnDone();
  void OnDestroy();

  void CreateControls(const RECT& area);
  void PlaceControls(const RECT& area, bool repaint);
  int TextHeight(const std::u16string* text, int width) const;
  void SetScrollRange(int maximum, int page);
  void ClearPasswordField();
  int Scale(int length) const { return length * dpiX_ / 96; }

  HWND dialog_ = nullptr;
  HWND menuBar_ = nullptr;
  HWND instructionLabel_ = nullptr;
  HWND passwordEdit_ = nullptr;
  HWND caption1_ = nullptr;
  HWND caption2_ = nullptr;
  HFONT labelFont_ = nullptr;
  HINSTANCE instance_ = nullptr;
  int dpiY_ = 96;
  int dpiX_ = 96;
  int contentHeight_ = 0;
  int scrollMaximum_ = 0;
  int scrollPosition_ = 0;
  char* result_ = nullptr;
  std::optional<std::string> caption1Text_;
  std::optional<std::string> caption2Text_;
  // Heights fixed when the dialog opens, used again by later layouts.
  int caption1Height_ = 0;
  int caption2Height_ = 0;
  int instructionHeight_ = 0;
  SHACTIVATEINFO activation_{};
};
