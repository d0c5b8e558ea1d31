// Second process of the signal log tests: a program with a window, so its
// control socket is there, that waits to be ended by a signal, or with
// "fault" faults by itself once it is ready, or with "overflow" runs out of
// stack.
#include <cstdio>
#include <string>

#include "platform/signal_log.h"
#include "platform/test_hooks.h"
#include "platform/win32.h"

namespace {

// Deeper than any stack.
int Deeper(long depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth > (1L << 40)) return frame[0];
  return Deeper(depth + 1) + frame[0];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string root = argv[1];
  platform::test::SetDeviceRoot(root);
  platform::LogEndingSignals("signal-child");
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"SignalChild";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, u"SignalChild", u"Waiting", WS_VISIBLE, 0, 26, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  if (window == nullptr) return 2;
  SetTimer(window, 1, 30000, nullptr);
  if (FILE* ready = std::fopen((root + "/child-ready").c_str(), "w")) std::fclose(ready);
  if (std::string(argv[2]) == "overflow") return Deeper(0);
  if (std::string(argv[2]) == "fault") {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0))
    if (msg.message == WM_TIMER) return 3;
  return 0;
}
