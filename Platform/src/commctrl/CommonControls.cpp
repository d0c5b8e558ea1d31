/*
 * Registers the window classes of the common controls once per process, whichever entry point is
 * called first. The once flag makes repeated calls harmless, and a concurrent caller waits until
 * the classes are there.
 */
#include <mutex>

#include "commctrl/CommctrlSupport.h"
#include "platform/commctrl.h"

namespace platform::commctrl {
void RegisterListViewClass();
void RegisterHeaderClass();
void RegisterUpDownClass();
void RegisterDateTimePickerClass();
void RegisterMonthCalendarClass();
}  // namespace platform::commctrl

void platform::RegisterCommonControlClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    using namespace platform::commctrl;
    RegisterHeaderClass();
    RegisterListViewClass();
    RegisterUpDownClass();
    RegisterMonthCalendarClass();
    RegisterDateTimePickerClass();
  });
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  // Only the size is checked; the class flags are not read, since a valid call registers the full
  // set anyway.
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  platform::RegisterCommonControlClasses();
  return TRUE;
}

void InitCommonControls() { platform::RegisterCommonControlClasses(); }
