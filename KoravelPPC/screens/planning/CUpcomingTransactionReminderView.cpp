/*
 * Shows a text and a menu, and turns each menu command into either an end of the program or a way
 * into it. Create builds the window once; from then on control comes in through OnMenuCommand.
 * Done and Snooze change the reminder in CKVModel before they post the quit message, while Goto
 * posts none and hands over to the main controller.
 */
#include "screens/planning/CUpcomingTransactionReminderView.h"

#include <string>

#include "model/CKVModel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVUserMessage.h"
#include "shell/CKVMainController.h"

namespace {

constexpr int kMessageChars = 249;

// Nothing reads this constant; it is there for what its constructor does during static
// initialisation.
const KVRegisterView<CUpcomingTransactionReminderView> kRegistration(kReminderView);

}  // namespace

HWND CUpcomingTransactionReminderView::Create(HINSTANCE instance) {
  // The window may already be open when the menu bar fails, so both failures go through Destroy.
  if (!OpenWindow(instance) || !AddMenuBar()) {
    Destroy();
    return nullptr;
  }
  const RECT client = ClientRect();
  const KVLayout& layout = Layout();
  const std::u16string text = KVUserMessage::LoadText(kReminderTextId, kMessageChars);
  // The label starts 5 + 20 + 10 units below the client top, each part scaled on its own.
  message_ = CreateWindowExW(0, u"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_LEFT, 0,
                             client.top + layout.S(5) + layout.S(20) + layout.S(10),
                             client.right - client.left - 2, layout.S(60), Window(), nullptr, Instance(), nullptr);
  if (message_ == nullptr) {
    Destroy();
    return nullptr;
  }
  return ShowView();
}

void CUpcomingTransactionReminderView::Done() {
  CKVModel::GetInstance().SetReminderStatus(0);
  PostQuitMessage(0);
}

// Once the data are loaded the reminder is already taken back: nothing is
// left to put off.
void CUpcomingTransactionReminderView::Snooze() {
  CKVModel& model = CKVModel::GetInstance();
  if (model.IsInitialized()) {
    Done();
    return;
  }
  model.SnoozeReminder();
  PostQuitMessage(0);
}

void CUpcomingTransactionReminderView::OnMenuCommand(UINT id) {
  switch (id) {
    case kReminderDoneCommand:
      Done();
      break;
    case kReminderSnoozeCommand:
      Snooze();
      break;
    case kReminderGotoCommand:
      CKVMainController::GetInstance().OpenProgram();
      break;
    default:
      break;
  }
}
