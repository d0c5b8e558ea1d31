// The reminder program: a hidden window that hears the main program's start
// and stop broadcasts, one-shot timers that watch the due time of the next
// reminder, and the notice shown when it is due.
#pragma once

#include "ReminderContext.h"
#include "platform/types.h"

enum class DueCheckMode { WindowCreated = 0, TimerFired = 1, ProgramStart = 2 };

class ReminderProgram {
 public:
  // Longest single timer; a later due time is reached by re-arming.
  static constexpr DWORD kMaxTimerSeconds = 86400;
  static constexpr DWORD kSnoozeSeconds = 600;
  static constexpr DWORD kStartDelaySeconds = 5;

  // Up to the message loop: false when another copy runs or the program
  // could not start (everything is then released already).
  static bool Start(HINSTANCE instance);
  // Runs the message loop until the quit message.
  static void RunMessageLoop();
  // Frees the context and the windows and releases the mutex.
  static void Finish();

  // A window of the program closed (the system ends it): the message loop
  // ends and the program frees what it holds.
  static void EndOnClose();

  static ReminderContext* Context();
  static HINSTANCE Instance();

  static int CheckReminderDue(ReminderContext* context, DueCheckMode mode);
  static void StartReminderTimer(ReminderContext* context, DWORD seconds);
  static void StopReminderTimer(ReminderContext* context);
  // What the timer callback does when a timer fires.
  static void OnReminderTimer(ReminderContext* context);

 private:
  static bool CreateReminderWindow(ReminderContext* context);
  static LRESULT CALLBACK ReminderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void CALLBACK ReminderTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
};

// The program's entry; returns 0 in every case.
int ReminderWinMain(HINSTANCE instance);
