// The UI helper: the shell's side of the screens. The program's instance
// for its resources, the screen's kind and DPI, labels, the menu bar and
// input panel, message boxes, the colour dialog, and keys handed to an open
// drop-down or list.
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

  // ---- controls and drawing
  HWND CreateLabel(UINT stringId, const RECT& position, HWND parent, LPCWSTR text);
  static HWND ActivateWindow(LPCWSTR className, LPCWSTR title);
  // The colour dialog: any colour, the run's 16 custom colours; TRUE with
  // the choice in the record's result when a colour was chosen.
  static BOOL ChooseColor(HWND owner, CHOOSECOLORW* record);
  // Closes a date picker's open month calendar; 1.
  static int CloseDatePickerDropDown(HWND picker);

  HWND CreateMenuBar(UINT menuId, HWND view, DWORD flags);
  static void HideInputPanel();
  static bool IsInputPanelShown();
  // Message box of a string-table text (or `text`) with a string-table
  // caption; TRUE for OK or Yes.
  BOOL ShowMessage(HWND owner, int textId, UINT flags, UINT captionId, LPCWSTR text);

  // ---- keys in lists
  static int PreTranslateListKey(HWND control, const MSG* message);
  int PreTranslateListKeyAtEnd(HWND control, const MSG* message, int selected, int direction);

 private:
  CKVUIHelper() = default;
  CKVUIHelper(const CKVUIHelper&) = delete;
  CKVUIHelper& operator=(const CKVUIHelper&) = delete;

  HINSTANCE instance_ = nullptr;
  bool atListEdge_ = false;
};
