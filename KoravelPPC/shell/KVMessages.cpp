/*
 * Registers the program's named messages in one call and keeps numbers from it in the single
 * KVMessages that Get returns. Until Register has run, the members read 0.
 */
#include "shell/KVMessages.h"

#include <iterator>

#include "platform/registered_messages.h"

KVMessages& KVMessages::Get() {
  static KVMessages messages;
  return messages;
}

void KVMessages::Register() {
  KVMessages& m = Get();
  // The start's other registered messages too: their later registrations
  // are answered from the numbers kept.
  const LPCWSTR names[] = {u"KV_QUIT_THREAD_MSG_LOOP", u"KV_END_PROGRESS_DIALOG", u"KV_UPDATE_PROGRESS",
                           u"KV_SYNC_START",           u"KV_SYNC_REFRESH",        u"KV_SYNC_END",
                           u"KV_CHECK_FOR_UNACCEPTED_TXN", kRunningInstanceFoundName, kContextHelpName,
                           kStopReminderName};
  UINT numbers[std::size(names)] = {};
  platform::RegisterWindowMessages(names, numbers, std::size(names));
  // Each number has the index of its name, so a name inserted earlier in the list shifts these
  // indexes.
  m.quitThreadMsgLoop = numbers[0];
  m.endProgressDialog = numbers[1];
  m.updateProgress = numbers[2];
  m.syncStart = numbers[3];
  m.syncRefresh = numbers[4];
  m.syncEnd = numbers[5];
  m.checkForUnacceptedTxn = numbers[6];
}
