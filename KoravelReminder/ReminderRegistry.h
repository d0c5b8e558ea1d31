// The reminder values shared with the main program under HKEY_CURRENT_USER
// "Software\Quillon\Koravel HandHeld\Today_PlugIn". The key is opened,
// never created: without it every value reads 0 and nothing is written.
#pragma once

#include <string>

#include "platform/types.h"

struct ReminderValues {
  DWORD nearestDateTime = 0;
  DWORD snoozedTime = 0;
  DWORD reminderStatus = 0;
  DWORD currentTime = 0;
};

class ReminderRegistry {
 public:
  // Writes "CurrentTime" = now, then reads the four values.
  static ReminderValues Check(DWORD now);
  static void WriteReminderStatus(DWORD status);
  static void WriteSnoozedTime(DWORD time);
  // The main program's path from "KoravelInstallDir", or the default
  // install place when the value is missing or would not fit.
  static std::u16string MainProgramPath();
};

// Now as seconds since 1904-01-01 00:00 local time, in 32 bits.
DWORD PalmNow();
