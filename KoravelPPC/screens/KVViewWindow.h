// The window every view owns: its own window class, one full-screen
// top-level window titled with the product name, the soft-key menu bar,
// the shell's activation record and the view's layout metrics.
#pragma once

#include "platform/win32.h"
#include "screens/KVLayout.h"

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
