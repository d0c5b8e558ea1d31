#include "ReminderProgram.h"
#include "platform/signal_log.h"
#include "platform/win32.h"
#include "resources/ReminderResources.h"

int main() {
  // A termination signal ends the program with a line in its log and takes
  // its control socket with it. Installed before the display starts, whose
  // library would otherwise make the signal a quit that reaches no window.
  platform::LogEndingSignals("KoravelReminder");
  RegisterReminderResources();
  return ReminderWinMain(GetModuleHandleW(nullptr));
}
