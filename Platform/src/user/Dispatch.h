// Internal entry points shared by the parts of the window manager.
#pragma once

#include "user/MessageQueue.h"
#include "user/Window.h"

namespace platform::user {

// Calls the window's procedure on the calling thread.
LRESULT CallProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Tells a window of a change of state (activation, focus, capture,
// enabling): its procedure runs at once when the window is the calling
// thread's; another thread's window gets the message queued for when that
// thread next looks at its queue, and the caller does not wait for it. A
// thread blocked in a wait so never holds up the one changing the state.
void NotifyStateChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the messages other threads sent to this queue; true if there were any.
bool ServeSentMessages(const QueuePtr& queue);
// Turns raw input waiting in the queue into messages (runs on its owner).
// Stops after the first event that posted messages; the queue converts
// input only when no posted message is waiting, so that those are handled
// before later input changes the key state they are read with.
void ConvertRawInput(const QueuePtr& queue);
// The queue of the thread that owns the window.
QueuePtr QueueOfWindow(HWND window);
// Fills the fields every posted message carries.
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posts a message to the local window (or the local thread for null).
bool PostLocal(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the window's top-level window the active one; returns the previous.
HWND Activate(HWND window, WORD how);
// True when no queue but `except` (may be null) has work waiting or is
// handling a message it took, no shown window waits to be painted and, but
// for `beside`, no background work runs.
enum class BackgroundWorkIs { kWaitedFor, kLeftRunning };
bool QueuesIdle(const QueuePtr& except, BackgroundWorkIs beside = BackgroundWorkIs::kWaitedFor);
// Whether a platform::BackgroundWork is running.
bool BackgroundWorkRuns();
// Destroys the calling thread's windows without messages (thread ending).
void ForgetThreadWindows(DWORD threadId);

}  // namespace platform::user
