/*
 * Runs a box modally: RunModal disables the owner, lets the thread's messages flow until the
 * dialog is ended, then records the result, restores the owner and destroys the box. A headless
 * driver can intervene through state shared under one mutex: a pending action, run on a second
 * thread against the open window, and a colour to be chosen. Both are used up when taken. The end
 * and the result of a box are read from its DialogState, so they must be read before the window is
 * destroyed.
 */
#include "controls/ModalLoop.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "controls/DialogState.h"
#include "platform/dialogs.h"
#include "platform/headless_driver.h"
#include "platform/kernel.h"

namespace platform::controls {
namespace {

// The mutex guards all the other members: the driver may set or read them on a different thread
// from the one that runs the modal loop.
struct Records {
  std::mutex mutex;
  std::vector<headless::ModalRecord> records;
  std::function<void(HWND)> nextAction;
  std::optional<COLORREF> colour;
};

// Never destroyed, so it stays usable for code that still runs while the process exits.
Records& R() {
  static Records* r = new Records;
  return *r;
}

// The swap empties the slot, so an action serves one modal loop; a box opened within that loop
// does not run it again.
std::function<void(HWND)> TakeNextAction() {
  std::lock_guard lock(R().mutex);
  std::function<void(HWND)> action;
  action.swap(R().nextAction);
  return action;
}

// Tests ended() before each blocking GetMessageW, so whatever ends the box has to happen while a
// message is being handled, or be followed by one.
void DispatchUntilEnded(HWND box, const std::function<bool()>& ended, bool dialogKeys) {
  MSG msg;
  while (!ended()) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      // WM_QUIT is meant for the thread's outer loop, so it is posted again before this loop gives
      // up.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (dialogKeys && IsDialogMessageW(box, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Runs the headless driver's action on a thread of its own, so that its input
// reaches this modal loop; afterwards keeps the queue served until the
// action is done.
void DispatchWithAction(HWND box, std::function<void(HWND)> action, const std::function<bool()>& ended,
                        bool dialogKeys) {
  std::atomic<bool> done{false};
  // Taken here because inside the lambda the call would name the driver thread.
  DWORD loopThread = GetCurrentThreadId();
  std::thread driver([&] {
    action(box);
    // Set before the wake-up message is posted: a loop woken by WM_NULL must find it true, or it
    // would wait again with nothing left to wake it.
    done = true;
    PostThreadMessageW(loopThread, WM_NULL, 0, 0);
  });
  DispatchUntilEnded(box, ended, dialogKeys);
  MSG msg;
  // The action may still send messages to windows of this thread after the box has ended. Joining
  // at once would then leave both threads waiting for each other.
  while (!done) {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    } else {
      WaitMessage();
    }
  }
  driver.join();
}

}  // namespace

void RunModalLoop(HWND shown, const std::function<bool()>& ended, bool dialogKeys) {
  if (auto action = TakeNextAction())
    DispatchWithAction(shown, std::move(action), ended, dialogKeys);
  else
    DispatchUntilEnded(shown, ended, dialogKeys);
}

void AddModalRecord(const headless::ModalRecord& record) {
  std::lock_guard lock(R().mutex);
  R().records.push_back(record);
}

std::optional<COLORREF> TakeScriptedColour() {
  std::lock_guard lock(R().mutex);
  std::optional<COLORREF> colour;
  colour.swap(R().colour);
  return colour;
}

// A window without dialog state counts as ended, so the loop does not wait for a box that is
// already gone.
bool ModalEnded(HWND dialog) {
  DialogState* state = DialogStateOf(dialog);
  return !state || state->ended;
}

INT_PTR ModalResult(HWND dialog) {
  DialogState* state = DialogStateOf(dialog);
  return state ? state->result : -1;
}

// The record is taken by value and completed here with the result and whether it was scripted.
INT_PTR RunModal(HWND box, HWND owner, headless::ModalRecord record) {
  // An owner that was already disabled, for instance by an outer modal box, stays disabled
  // afterwards.
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  HWND focusBefore = GetFocus();
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  if (std::optional<int> answer = headless::TakeScriptedModalAnswer()) {
    record.scripted = true;
    EndDialog(box, *answer);
  } else {
    ShowWindow(box, SW_SHOW);
    SetActiveWindow(box);
    // Keeps a focus that already lies in the box, such as the default button chosen by CreateBox.
    if (!GetFocus() || (GetFocus() != box && !IsChild(box, GetFocus()))) SetFocus(box);
    UpdateWindow(box);
    RunModalLoop(box, [box] { return !IsWindow(box) || ModalEnded(box); }, true);
  }
  INT_PTR result = ModalResult(box);
  record.result = result;
  AddModalRecord(record);
  // The owner is enabled before the box is destroyed; while it is disabled the system would pass
  // the activation to some other window.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  if (IsWindow(box)) DestroyWindow(box);
  // The window that had the focus may have been destroyed or disabled during the loop, so it is
  // checked again.
  if (focusBefore && IsWindow(focusBefore) && IsWindowEnabled(focusBefore)) SetFocus(focusBefore);
  return result;
}

}  // namespace platform::controls

namespace platform::headless {

// Returns a copy made under the lock, which later boxes do not change.
std::vector<ModalRecord> ModalRecords() {
  std::lock_guard lock(controls::R().mutex);
  return controls::R().records;
}

// Also drops a pending action and colour, so neither carries over into the next test.
void ClearModalRecords() {
  std::lock_guard lock(controls::R().mutex);
  controls::R().records.clear();
  controls::R().nextAction = nullptr;
  controls::R().colour.reset();
}

void OnNextModal(std::function<void(HWND shown)> action) {
  std::lock_guard lock(controls::R().mutex);
  controls::R().nextAction = std::move(action);
}

void ScriptChosenColour(COLORREF colour) {
  std::lock_guard lock(controls::R().mutex);
  controls::R().colour = colour;
}

}  // namespace platform::headless
