// The headless driver's view of message boxes, dialogs and the colour dialog:
// what each showed and how it ended. Answers are scripted through
// platform::headless::ScriptModalAnswer. Not for application code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::headless {

struct ModalRecord {
  std::u16string kind;     // "MessageBox", "Dialog" or "ChooseColor"
  std::u16string text;     // a message box's text
  std::u16string caption;  // the box's or dialog's title
  std::vector<std::u16string> buttons;
  UINT type = 0;           // a message box's MB_* flags
  UINT icon = 0;           // its MB_ICON* part
  int defaultButton = 0;   // id of the default button
  bool scripted = false;   // ended by a scripted answer
  INT_PTR result = 0;
};

// Every box and dialog shown since the program began or the last clear.
std::vector<ModalRecord> ModalRecords();
void ClearModalRecords();
// Runs once, on a thread of its own, when the next box or dialog is shown
// and its modal loop runs: taps and keys it makes reach that loop. The
// modal call returns after the action is done.
void OnNextModal(std::function<void(HWND shown)> action);
// The colour the next colour dialog answers with when IDOK is scripted.
void ScriptChosenColour(COLORREF colour);

}  // namespace platform::headless
