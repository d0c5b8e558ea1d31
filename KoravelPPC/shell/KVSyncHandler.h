// Desktop synchronisation: save and signal before a sync, reload after it.
#pragma once

#include "platform/win32.h"

class KVSyncHandler {
 public:
  static void OnSyncStart();
  static void OnSyncEnd();
  // Runs the handler of a sync message; other messages do nothing. 1.
  static int HandleSyncMessage(UINT message);
  // True between a served start and its end.
  static bool IsSyncRunning();
  // Closes a sync event left open (at exit).
  static void CloseSyncEvent();
};
