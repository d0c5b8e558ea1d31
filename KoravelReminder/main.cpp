#include "ReminderProgram.h"
#include "platform/win32.h"
#include "resources/ReminderResources.h"

int main() {
  RegisterReminderResources();
  return ReminderWinMain(GetModuleHandleW(nullptr));
}
