// The modal loop of message boxes and dialogs, and the record the test
// driver keeps of each.
#pragma once

#include <functional>
#include <optional>

#include "platform/headless_driver_dialogs.h"
#include "platform/user.h"

namespace platform::controls {

// Shows the box, disables its owner, and dispatches every message of the
// thread until EndDialog ends it (or a scripted answer does at once).
// Returns the result; the box is destroyed.
INT_PTR RunModal(HWND box, HWND owner, headless::ModalRecord record);

// Dispatches the thread's messages (through the dialog manager with
// dialogKeys) until ended() holds; runs the headless driver's next modal action.
void RunModalLoop(HWND shown, const std::function<bool()>& ended, bool dialogKeys);

// The dialog's end state, kept by EndDialog.
bool ModalEnded(HWND dialog);
INT_PTR ModalResult(HWND dialog);

void AddModalRecord(const headless::ModalRecord& record);
std::optional<COLORREF> TakeScriptedColour();

}  // namespace platform::controls
