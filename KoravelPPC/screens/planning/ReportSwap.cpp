/*
 * Looks at the top of the back stack by taking the entry off, then either frees its block or
 * returns it.
 */
#include "screens/planning/ReportSwap.h"

#include "shell/CKVMainController.h"

void ReportSwap::DropFromTop(ViewId other) {
  CKVMainController& controller = CKVMainController::GetInstance();
  BackStackEntry top;
  // Without a popped entry there is nothing to free or push back.
  if (controller.PopView(&top) != 0) return;
  if (top.viewId == other)
    KVBackStack::FreeBlock(top.block);
  else
    controller.PushView(&top);
}
