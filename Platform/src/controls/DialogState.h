// What the dialog manager keeps of each dialog window.
#pragma once

#include "platform/dialogs.h"
#include "platform/gdi.h"

namespace platform::controls {

struct DialogState {
  HFONT font = nullptr;
  bool ended = false;
  INT_PTR result = 0;
  int defaultId = IDOK;
  HWND lastFocus = nullptr;
  bool swallowBackRelease = false;
};

// Window long of the dialog state (the public ones are DWL_*).
constexpr int kDialogStateIndex = 12;
constexpr int kDialogExtraBytes = 16;

inline DialogState* DialogStateOf(HWND dialog) {
  return reinterpret_cast<DialogState*>(GetWindowLongW(dialog, kDialogStateIndex));
}

// The class of dialogs and message boxes.
inline constexpr LPCWSTR kDialogClass = u"Dialog";

}  // namespace platform::controls
