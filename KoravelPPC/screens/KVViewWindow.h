// The window every view owns: its own window class, one full-screen
// top-level window titled with the product name, the soft-key menu bar,
// the shell's activation record and the view's layout metrics. A modal
// view runs as a dialog of the system's dialog class instead.
#pragma once

#include "platform/win32.h"
#include "screens/KVLayout.h"

// A modal view's in-memory template: no items, no menu, the default dialog
// class, 100 x 100 dialog units at (x, y), titled with the product name.
struct KVDialogShape {
  DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  short x = 0;
  short y = 0;
};

class KVViewWindow {
 public:
  static constexpr DWORD kDefaultStyle = WS_VISIBLE | WS_BORDER;

  KVViewWindow() = default;
  ~KVViewWindow() { Destroy(); }
  KVViewWindow(const KVViewWindow&) = delete;
  KVViewWindow& operator=(const KVViewWindow&) = delete;

  // Registers `className` (redraw on size changes, `procedure`, white
  // brush) and creates the window; `parameter` reaches WM_CREATE. Null when
  // the class or the window cannot be made (nothing is left registered).
  HWND Create(HINSTANCE instance, const char16_t* className, WNDPROC procedure,
              DWORD style = kDefaultStyle, void* parameter = nullptr);
  // The soft-key bar from a menu resource; the window shrinks by its height.
  HWND CreateMenuBar(UINT menuId, DWORD flags = 0);
  // Menu bar, window and class registration.
  void Destroy();

  // Runs a modal dialog of the shape over `owner`; `procedure` receives its
  // messages, the first ones before the dialog is adopted. The dialog's
  // result; -1 when the template cannot be had.
  INT_PTR RunDialog(HINSTANCE instance, HWND owner, DLGPROC procedure, const KVDialogShape& shape);
  // At the dialog's initialisation: its layout metrics, its activation record.
  void OnDialogInit();
  // The soft-key bar, then the dialog sized to the full screen down to it
  // (the bar shortens its parent once, the full-screen sizing leaves room
  // for it). False when either fails.
  bool OpenDialogFullScreen(UINT menuId, DWORD flags = 0);
  // What a dialog procedure answers for a message the view handled.
  static INT_PTR DialogAnswer(HWND dialog, UINT message, LRESULT result);

  HWND Window() const { return window_; }
  HWND MenuBar() const { return menuBar_; }
  HINSTANCE Instance() const { return instance_; }
  const KVLayout& Layout() const { return layout_; }
  RECT ClientRect() const;

  // The shell's activation record: cleared on WM_CREATE, handed to the
  // activation and setting-change handlers.
  void ResetActivation();
  void OnActivate(WPARAM wParam, LPARAM lParam);
  // Hands a setting change to the shell; true when the input panel is up
  // afterwards (the view then lays itself out again).
  bool OnSettingChange(WPARAM wParam, LPARAM lParam);
  bool IsInputPanelUp() const { return inputPanelUp_; }
  SHACTIVATEINFO& Activation() { return activation_; }

  // The view's window when `window` is it or one of its children.
  bool Contains(HWND window) const;

  // The messages of the window being created reach the view before
  // CreateWindowExW returns: the window procedure hands the window over.
  void AdoptWhileCreating(HWND window) {
    if (creating_ && window_ == nullptr) window_ = window;
  }
  // The window is being destroyed: its menu bar goes with it.
  void DestroyMenuBar();

 private:
  HINSTANCE instance_ = nullptr;
  const char16_t* className_ = nullptr;
  HWND window_ = nullptr;
  HWND menuBar_ = nullptr;
  KVLayout layout_;
  SHACTIVATEINFO activation_{};
  bool inputPanelUp_ = false;
  bool creating_ = false;
};
