// The reminder program's string table, menu and picture.
#pragma once

#include "platform/types.h"

enum ReminderResourceId : UINT {
  IDS_REMINDER_TITLE = 101,
  IDS_REMINDER_TEXT = 102,
  IDS_REMINDER_HEADING = 103,
  IDS_PRODUCT_NAME = 10000,
  IDM_REMINDER = 102,
  IDB_REMINDER_PICTURE = 103,
  IDM_REMINDER_SNOOZE = 40001,
  IDM_REMINDER_GOTO = 40002,
  IDM_REMINDER_DONE = 40003,
};

constexpr int kReminderPictureSize = 48;

// Registers the table, the menu and the picture with the platform.
void RegisterReminderResources();
