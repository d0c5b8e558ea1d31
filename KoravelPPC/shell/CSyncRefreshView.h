// The screen shown while the data are reloaded after a desktop sync.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"

inline constexpr char16_t kSyncRefreshClassName[] = u"SyncRefresh";

class CSyncRefreshView {
 public:
  // Null when the object cannot be made.
  static CSyncRefreshView* GetInstance();
  static CSyncRefreshView* PeekInstance();
  static void DeleteInstance();

  HWND Create(HINSTANCE instance);
  void Destroy();
  HWND GetWindow() const { return window_; }
  HWND GetLabel() const { return label_; }

  static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  CSyncRefreshView() = default;
  void LayOutLabel();
  void Paint(HWND window);

  HINSTANCE instance_ = nullptr;
  HWND window_ = nullptr;
  HWND menuBar_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  int bitmapWidth_ = 0;
  int bitmapHeight_ = 0;
  HWND label_ = nullptr;
  HFONT labelFont_ = nullptr;
};
