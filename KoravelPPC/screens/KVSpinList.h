// A one-line list box with an up-down control as its buddy: a tap on the
// arrows, or Enter, Left or Right in the list, sends the parent
// WM_APP_SPIN_NOTIFY with the control in lParam.
#pragma once

#include "platform/win32.h"

class KVSpinList {
 public:
  struct Controls {
    HWND list = nullptr;
    HWND upDown = nullptr;
    bool Complete() const { return list != nullptr && upDown != nullptr; }
  };
  // Both controls on `parent`, not placed yet; the list and the up-down
  // only work together once both are made.
  static Controls Create(HINSTANCE instance, HWND parent, bool withBorder);
};
