// The UI helper: the shell's side of the screens. The program's instance
// for its resources, the screen's kind and DPI, message boxes, the menu bar
// and the input panel.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"

class CKVUIHelper {
 public:
  static CKVUIHelper& GetInstance();

  // ---- life cycle
  int Init(HINSTANCE instance);
  int SetInstance(HINSTANCE instance);
  HINSTANCE GetInstanceHandle() const { return instance_; }

  // ---- screen
  static bool IsHighResScreen();
  static bool IsSquareScreen();
  static bool IsHighResSize(int width, int height) { return width > 320 || height > 320; }
  static bool IsSquareSize(int width, int height) { return width == height; }
  static DWORD GetDpi(HWND window);

  // ---- menu bar, input panel, message boxes
  HWND CreateMenuBar(UINT menuId, HWND view, DWORD flags);
  static void HideInputPanel();
  static bool IsInputPanelShown();
  // Message box of a string-table text (or `text`) with a string-table
  // caption; TRUE for OK or Yes.
  BOOL ShowMessage(HWND owner, int textId, UINT flags, UINT captionId, LPCWSTR text);

 private:
  CKVUIHelper() = default;
  CKVUIHelper(const CKVUIHelper&) = delete;
  CKVUIHelper& operator=(const CKVUIHelper&) = delete;

  HINSTANCE instance_ = nullptr;
};
