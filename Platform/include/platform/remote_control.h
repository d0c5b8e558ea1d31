// Driving a running program from another process through the layer's own
// socket on the device root: the client side, used by the control tool.
// Commands (one line of UTF-8 text):
//   tap X Y             stylus tap at screen coordinates
//   key NAME|CODE       a key press (up down left right enter back tab space
//                       backspace delete home end f1 f2, or a key code)
//   softkey left|right  a soft key
//   text TEXT           the text typed, key by key
//   idle [MS]           waits until the program is idle (10 s unless given):
//                       answered once it has stayed idle kIdleSettleMs, its
//                       background work (platform/background_work.h) ended
//   ready [MS]          as idle, but its background work may still run
//   screen              the screen as the bytes of a PNG file
//   tree                the window tree: class "text" id=N (l,t,r,b), then
//                       " hidden" / " disabled" where they apply
// Input commands answer once the program is idle again. The program serves
// each command in the user-interface thread of its front window.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::remote {

// How long a program must stay idle, its queues empty and nothing left to
// paint, before "idle" answers: it went idle that long before the answer.
inline constexpr DWORD kIdleSettleMs = 10;

struct Answer {
  bool ok = false;    // the program carried the command out
  std::string body;   // its answer text, the PNG bytes, or why it failed
};

// Process ids of the other programs on the current device root that have
// windows and so listen for commands.
std::vector<DWORD> ListeningPrograms();
// Sends one command and reads the answer; false when the program cannot be
// reached or broke off the exchange.
bool SendCommand(DWORD processId, const std::string& command, Answer& answer);

}  // namespace platform::remote
