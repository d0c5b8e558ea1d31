#include "shell/KVMessages.h"

KVMessages& KVMessages::Get() {
  static KVMessages messages;
  return messages;
}

void KVMessages::Register() {
  KVMessages& m = Get();
  m.quitThreadMsgLoop = RegisterWindowMessageW(u"KV_QUIT_THREAD_MSG_LOOP");
  m.endProgressDialog = RegisterWindowMessageW(u"KV_END_PROGRESS_DIALOG");
  m.updateProgress = RegisterWindowMessageW(u"KV_UPDATE_PROGRESS");
  m.syncStart = RegisterWindowMessageW(u"KV_SYNC_START");
  m.syncRefresh = RegisterWindowMessageW(u"KV_SYNC_REFRESH");
  m.syncEnd = RegisterWindowMessageW(u"KV_SYNC_END");
  m.checkForUnacceptedTxn = RegisterWindowMessageW(u"KV_CHECK_FOR_UNACCEPTED_TXN");
}
