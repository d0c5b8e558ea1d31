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

}  // namespace kv
