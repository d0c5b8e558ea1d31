// How long the hook waits for the main program to confirm its save.
#pragma once

#include "platform/types.h"

struct SyncWaitLimits {
  DWORD waitMilliseconds = 5000;
  int maxWaits = 12;
};
