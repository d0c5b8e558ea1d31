// Commands from another process (the control tool) that drive this program
// as a user would: taps, holds and drags of the stylus, keys, soft keys and
// text, waits until it is idle, a picture of the screen and the window tree.
// Each command runs in the user-interface thread of the program's front
// window; the caller (the listener thread) only waits for its answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kernel/SecureWipe.h"
#include "platform/user.h"
#include "user/Dispatch.h"

namespace platform::user {

struct ControlAnswer {
  bool ok = false;
  std::string body;  // text, or the bytes of a PNG file for "screen"
};

// A command's words and text, which may be a password typed into a field:
// every block that held them is cleared when it goes.
using ControlText = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;
using ControlWords = std::vector<ControlText, WipingAllocator<ControlText>>;

class RemoteControl {
 public:
  // One command line: tap X Y | hold X Y [MS] | drag X1 Y1 X2 Y2 |
  // key NAME | softkey left|right | text TEXT | idle [MS] | ready [MS] |
  // close (the screen's window closed) | screen | tree.
  // Input commands answer once the program is idle again.
  static ControlAnswer Serve(const std::string& command);

  // One piece of input, run in the user-interface thread, then a pause
  // before the next (none: until the program is idle).
  struct Step {
    std::function<void()> input;
    DWORD pauseMs = 0;
  };

 private:
  static ControlAnswer Input(const ControlWords& words, const ControlText& rest);
  static bool RunOnUiThread(std::function<void()> call);
  static HWND UiWindow();
  static bool WaitUntilIdle(DWORD milliseconds, BackgroundWorkIs beside = BackgroundWorkIs::kWaitedFor);
};

}  // namespace platform::user
