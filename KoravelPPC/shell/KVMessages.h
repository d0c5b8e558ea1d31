// Window messages of the main program: the navigation vocabulary posted to
// the controller and the registered messages shared with the reminder
// program, the sync hook library and the progress window.
#pragma once

#include "platform/win32.h"

inline constexpr UINT WM_APP_NAVIGATE = WM_APP + 100;
inline constexpr UINT WM_APP_BACK = WM_APP + 101;
inline constexpr UINT WM_APP_GOTO = WM_APP + 102;
inline constexpr UINT WM_APP_SPIN_NOTIFY = WM_APP + 103;
// Posted to the controller when the commit of the start's settings failed.
inline constexpr UINT WM_APP_START_SETTINGS_UNDONE = WM_APP + 104;
// Posted to the controller when the first start's save, run beside the
// home view, failed.
inline constexpr UINT WM_APP_FIRST_SAVE_FAILED = WM_APP + 105;

inline constexpr char16_t kMainMutexName[] = u"Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE}";
inline constexpr char16_t kSyncEventName[] = u"KVSyncEvent-{185F1A81-B59B-4607-BE35-C29E00100613}";
inline constexpr char16_t kRunningInstanceFoundName[] = u"KV_MSG_RUNNING_INSTANCE_FOUND";
inline constexpr char16_t kStopReminderName[] =
    u"KV_STOP_REMINDER_NOTIFICATION-{EFD617B9-D386-47de-9A5F-CF104470940A}";
inline constexpr char16_t kStartReminderName[] =
    u"KV_START_REMINDER_NOTIFICATION-{F02FFEDF-351F-4266-97ED-217AA8AD7A60}";
// Held by the reminder program while it runs.
inline constexpr char16_t kReminderMutexName[] = u"KoravelReminder-{C9F48CE2-4AD0-4f95-9507-0696017B990E}";
inline constexpr char16_t kContextHelpName[] = u"KV_DISPLAY_CONTEXT_SENSETIVE_HELP";

// Message numbers registered once per run, before any window exists.
struct KVMessages {
  UINT quitThreadMsgLoop = 0;
  UINT endProgressDialog = 0;
  UINT updateProgress = 0;
  UINT syncStart = 0;
  UINT syncRefresh = 0;
  UINT syncEnd = 0;
  UINT checkForUnacceptedTxn = 0;
  UINT runningInstanceFound = 0;

  static KVMessages& Get();
  // Registers the program-wide messages in their fixed order.
  static void Register();
};
