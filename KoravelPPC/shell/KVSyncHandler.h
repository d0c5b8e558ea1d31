// Desktop synchronisation: save and signal before a sync, reload after it,
// with the screen that stands in front of the user during the reload.
#pragma once

#include "platform/win32.h"

class KVSyncHandler {
 public:
  // The refresh screen, registered by the screens: `show` makes it and hands
  // its window back (null when it cannot be made), `remove` takes it away.
  struct RefreshScreen {
    HWND (*show)(HINSTANCE instance) = nullptr;
    void (*remove)() = nullptr;
  };
  static void SetRefreshScreen(RefreshScreen screen);
  // Shows the refresh screen in front; null without one.
  static HWND ShowRefreshScreen(HINSTANCE instance);
  static void RemoveRefreshScreen();

  static void OnSyncStart();
  static void OnSyncEnd();
  // Runs the handler of a sync message; other messages do nothing. 1.
  static int HandleSyncMessage(UINT message);
  // True between a served start and its end.
  static bool IsSyncRunning();
  // Closes a sync event left open; the sync it served is over (at exit).
  static void CloseSyncEvent();
};
