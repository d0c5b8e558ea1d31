// The main program: single instance, start-up, the message loop and the
// exit sequence. `main` is a thin call of KoravelMain.
#pragma once

#include "platform/win32.h"

class KVProgram {
 public:
  // The whole run: 0, the quit code, or 1 when the data could not be
  // saved at the end.
  static int KoravelMain(HINSTANCE instance);

  // The pieces of the run, in their order.
  // 1 when another instance runs (the message was broadcast), else 0.
  static int CheckRunningInstance();
  static void ReleaseInstanceMutex();
  static void LaunchReminder();
  // The quit code.
  static int RunMessageLoop(HINSTANCE instance);
  // One message as the loop handles it (key routing included); false when
  // it ends the loop.
  static bool HandleLoopMessage(HINSTANCE instance, MSG& message);
  // 0, or the failure of the last save.
  static int ExitSequence();

  // Loop filter: up and down keys of a control that is not a list view go
  // to its parent only; 1 when it dispatched the message itself.
  static int RouteArrowKeyToParent(MSG* message);
  static int ReloadAfterSync(HINSTANCE instance);

  // Ends the loop as WM_CLOSE does; safe from any thread.
  static void RequestClose();
};
