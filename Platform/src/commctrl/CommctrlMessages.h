// Messages the date-time picker and its drop-down calendar exchange.
#pragma once

#include "platform/user.h"

namespace platform::commctrl {

// To a calendar: wParam is the picker it drops down from, which hears its
// notifications and closes it when the pen goes down outside it.
constexpr UINT kCalendarSetPicker = WM_USER + 0x0301;
// To a picker from its calendar, which is being destroyed.
constexpr UINT kPickerCalendarGone = WM_USER + 0x0302;

}  // namespace platform::commctrl
