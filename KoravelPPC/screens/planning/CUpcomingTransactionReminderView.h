// The reminder shown at the start when scheduled transactions have fallen
// due: Done clears the reminder and Snooze puts it off, both ending the
// program; Goto goes on into the program as a start without the reminder.
#pragma once

#include "platform/win32.h"
#include "screens/KVView.h"
#include "screens/planning/ScheduleViewsResources.h"

class CUpcomingTransactionReminderView : public KVView<CUpcomingTransactionReminderView> {
 public:
  static constexpr KVViewSpec kSpec{u"UpcomingTransactionReminder", kReminderMenuId, kReminderTitleId};

  HWND Create(HINSTANCE instance);
  HWND GetMessageLabel() const { return message_; }

 private:
  friend class KVViewSingleton<CUpcomingTransactionReminderView>;
  friend class KVView<CUpcomingTransactionReminderView>;
  CUpcomingTransactionReminderView() = default;

  void Done();
  void Snooze();

  void OnMenuCommand(UINT id);

  HWND message_ = nullptr;
};
