/*
 * Posts navigation requests to the controller window and sets soft-key states. Posting returns at
 * once, so a view's handler finishes before the controller acts on the request.
 */
#include "screens/KVViewCommands.h"

#include "shell/CKVMainController.h"
#include "shell/KVMessages.h"

namespace kv {

void Navigate(NavEvent event, LPARAM argument) {
  PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_NAVIGATE,
               static_cast<WPARAM>(event), argument);
}

void Back(LPARAM argument) {
  PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, 0, argument);
}

void EnableSoftKey(HWND menuBar, int index, bool enabled) {
  TBBUTTONINFOW info{};
  info.cbSize = sizeof info;
  // TBIF_BYINDEX makes the message read `index` as a position, not a command id.
  info.dwMask = TBIF_BYINDEX | TBIF_STATE;
  info.fsState = enabled ? TBSTATE_ENABLED : 0;
  SendMessageW(menuBar, TB_SETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

}  // namespace kv
